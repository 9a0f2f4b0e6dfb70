#pragma once

#include <filesystem>
#include <optional>

#include "app/import/ImporterVocabulary.h"
#include "app/kit/SteamShortcutSync.h"
#include "core/kit/LocalGameMetadata.h"

// The asset kit step of an import: a newly imported game's kit is built before the game is listed, and what the
// kit found may name the game better than its file did.
namespace tolvane::app::kit {

// A new game's kit, and why Steam did not get its shortcut when the sync was refused.
struct ImportKit {
    tolvane::kit::LocalGameMetadata metadata;
    std::optional<SteamShortcutRefused> steamRefusal{};
};

// Builds the new game's kit with its art searched anew and, for a Windows game while Steam's executable is in
// the bottle, adds it to that Steam under the title it will be listed by, keeping the shortcut's id in the record; a
// refused sync leaves the id out, is logged and kept for the summary. Blocks; never on the GUI thread.
ImportKit buildImportKit(const importer::ImportedGame& game,
                         const std::optional<std::filesystem::path>& steamExecutable, const SteamInBottle& steam);

// The import as it is listed: the game keeps the kit record. Except for a console game, the product name becomes
// the title when it has at least 4 characters and the title is shorter than 9 or names a setup, the kit's tag line
// (when it has one) becomes the notes, and the summary says the kit was made, then why the shortcut was not
// written when its sync was refused.
void adoptImportKit(importer::ImportResult& result, const ImportKit& kit);

}  // namespace tolvane::app::kit
