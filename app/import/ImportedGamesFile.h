#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/import/ImportedGame.h"

// The imported games in the support folder, as a state file list that is written indented, with the members of
// every object sorted by name.
namespace tolvane::app::statefiles {

inline constexpr const char* kImportedGamesFile = "imported-games.json";

std::vector<importer::ImportedGame> loadImportedGames(const std::filesystem::path& file);
std::string encodeImportedGames(const std::vector<importer::ImportedGame>& games);

}  // namespace tolvane::app::statefiles
