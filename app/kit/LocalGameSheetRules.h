#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/import/ImportedGame.h"
#include "app/library/GameFacts.h"
#include "app/library/ResolvedSteamGameDetails.h"
#include "core/kit/LocalGameMetadata.h"

// What the detail sheet of an imported game shows and offers: its play-mode pills, its action row and the rows
// of facts its kit extracted.
namespace tolvane::app::kit {

// "Single-Player" first; the split-screen and LAN pair for titles known to play together on one machine; the
// controls pill ("Controller Ready" only when the kit's controls summary names a controller); the kit's graphics
// interface when it named one. Two to five pills.
std::vector<GamePill> localPlayModePills(const std::string& title,
                                         const std::optional<tolvane::kit::LocalGameMetadata>& metadata);

enum class SheetAction { play, syncToSteam, rebuild, assetsFolder };

struct SheetActionButton {
    SheetAction action;
    std::string_view title;
    std::string_view symbol;

    friend bool operator==(const SheetActionButton&, const SheetActionButton&) = default;
};

// The action row, in order: Play (or Run Installer), Sync to Steam for Windows kinds, Rebuild Art & Info, and
// Assets Folder once the kit has been built.
std::vector<SheetActionButton> sheetActions(importer::ImportedGameKind kind, bool hasMetadata);
std::string_view sheetActionName(SheetAction action);

// The extracted-information rows of a game whose kit has been built: a fact the kit did not find is left out,
// the format, architecture, graphics interface, genre and controls are shown even when empty, and the size only
// when it is known.
std::vector<gamefacts::FactRow> extractedInfoRows(const importer::ImportedGame& game,
                                                  const tolvane::kit::LocalGameMetadata& metadata);

// The saves vault line of a game whose saves are backed up: "Vault backup active: 3 files (1.2 MB)".
std::string vaultBackupText(std::int64_t fileCount, std::int64_t totalBytes);
// The line of a game without a backup.
inline constexpr std::string_view kNoVaultBackupText =
    "No save files backed up yet \u2014 launch and save in-game, then click Backup Saves.";

// The last component of a path as a file manager names it: a trailing slash is ignored.
std::string lastPathComponent(std::string_view path);

}  // namespace tolvane::app::kit
