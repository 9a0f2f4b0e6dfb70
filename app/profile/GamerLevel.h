#pragma once

#include <vector>

#include "app/import/ImportedGame.h"
#include "core/ledger/GamerLevelStatus.h"

namespace tolvane::app {
class SteamAccountData;
class SteamLibrary;
}  // namespace tolvane::app

namespace tolvane::app::gamer {

class TolvaneProfileManager;

// The player's level over Steam's achievements and level, the imported games and the sealed sessions, the best
// Steam game named as the profile names it.
ledger::GamerLevelStatus gamerLevelStatus(const TolvaneProfileManager& manager, const SteamLibrary& library,
                                          const SteamAccountData& account,
                                          const std::vector<importer::ImportedGame>& importedGames);

}  // namespace tolvane::app::gamer
