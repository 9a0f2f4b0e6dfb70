/*
 * Collects the account's achievement progress, its Steam level and a title lookup, and passes them
 * with the imported games to the profile manager, which computes the level.
 */
#include "app/profile/GamerLevel.h"

#include "app/library/SteamAccountData.h"
#include "app/library/SteamGameTitle.h"
#include "app/profile/TolvaneProfileManager.h"

namespace tolvane::app::gamer {

ledger::GamerLevelStatus gamerLevelStatus(const TolvaneProfileManager& manager, const SteamLibrary& library,
                                          const SteamAccountData& account,
                                          const std::vector<importer::ImportedGame>& importedGames) {
    std::vector<steam::SteamAchievementProgress> achievements;
    // The map key is dropped because each progress record carries its own appID.
    for (const auto& [appID, progress] : account.steamAchievements()) achievements.push_back(progress);
    // The lookup holds library and account by reference, so it must not outlive them.
    const auto title = [&library, &account](std::uint32_t appID) {
        return steamGameTitle(library, account, appID).toStdString();
    };
    return manager.computeGamerLevelStatus(achievements, account.steamPlayerLevel(), title, importedGames);
}

}  // namespace tolvane::app::gamer
