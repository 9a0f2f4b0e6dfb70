#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

#include "app/import/ImportedGame.h"

namespace tolvane::app::gamer {

class TolvaneProfileManager;

// Backs the imported games' saves up into the vault from the bottle they ran in: the CrossOver bottle in
// `bottlesFolder` (CrossOver's own place when none is given), or, without CrossOver, the Wine bottle of the chosen
// name with that prefix's own Windows user. Returns at once; the pass runs off the GUI thread.
void backUpImportedGamesSaves(TolvaneProfileManager& manager, const std::vector<importer::ImportedGame>& games,
                              const std::optional<std::filesystem::path>& bottlesFolder,
                              const std::optional<QString>& chosenBottle);

}  // namespace tolvane::app::gamer
