#pragma once

#include <string>
#include <string_view>

#include "app/import/ImportedGame.h"
#include "app/library/ResolvedSteamGameDetails.h"
#include "core/ledger/LocalProgress.h"

// What an imported game's row, sheet and home tile show of it by its kind and its progress.
namespace tolvane::app::importer {

// What an imported game's row shows and offers by kind.
struct ImportedKindFacts {
    std::string_view fallbackSymbol;
    std::string_view kindBadge;
    std::string_view startTitle;
    std::string_view startSymbol;
    bool offersSteamSync = false;
    // Installers have no progress to show.
    bool showsProgress = false;
};
ImportedKindFacts importedKindFacts(ImportedGameKind kind);

// The progress badge of an imported game's row. A game (never an installer) with an unlocked achievement shows its
// completion beside a trophy, accent-coloured below 50 % and green from 50 %; else one whose program's fingerprint
// is known shows "Verified" beside a green seal; else nothing.
enum class ImportedProgressKind { none, completion, verified };
struct ImportedProgressBadge {
    ImportedProgressKind kind = ImportedProgressKind::none;
    std::string text;
    PillTint symbolTint = PillTint::secondary;

    friend bool operator==(const ImportedProgressBadge&, const ImportedProgressBadge&) = default;
};
ImportedProgressBadge importedProgressBadge(ImportedGameKind kind, const ledger::LocalGameProgressSummary& progress);
std::string_view progressKindName(ImportedProgressKind kind);

}  // namespace tolvane::app::importer
