// The store's side of the gamer profile: the level status over its Steam data and imported games, and the
// vault passes it starts.
#include "app/crossover/Bottles.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/store/TolvaneStore.h"
#include "core/catalogue/GameCatalog.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app {

ledger::GamerLevelStatus TolvaneStore::gamerLevelStatus() const {
    if (!profileManager_) return {};
    std::vector<steam::SteamAchievementProgress> achievements;
    for (const auto& [appID, progress] : steamAccount_.steamAchievements()) achievements.push_back(progress);
    const auto title = [this](std::uint32_t appID) -> std::string {
        if (const SteamGame* game = library_.find(appID)) return game->name.toStdString();
        if (const catalogue::GameDefinition* definition = catalogue::definition(appID)) return definition->title;
        const SteamAppInfo& info = steamAccount_.steamAppInfo();
        if (const auto found = info.find(appID); found != info.end() && !found->second.name.empty()) {
            return found->second.name;
        }
        const SteamAchievements& progress = steamAccount_.steamAchievements();
        if (const auto found = progress.find(appID); found != progress.end() && found->second.gameName) {
            return *found->second.gameName;
        }
        return "Steam App " + text::formatInteger(appID);
    };
    return profileManager_->computeGamerLevelStatus(achievements, steamAccount_.steamPlayerLevel(), title,
                                                    importedGames());
}

void TolvaneStore::backupSavesInBackground() {
    if (!profileManager_) return;
    const std::filesystem::path bottle = sources_.bottlesFolder
                                             ? sources_.bottlesFolder() / CrossOverEngine::discoverBottleName()
                                             : CrossOverEngine::bottleURL();
    profileManager_->syncVaultForImportedGames(importedGames(), bottle, CrossOverEngine::discoverWindowsUser());
}

void TolvaneStore::backupAllSavesToVaultNow() {
    backupSavesInBackground();
    setBannerNotice(QStringLiteral("Scanning and backing up local game saves into your Tolvane Vault…"));
}

}  // namespace tolvane::app
