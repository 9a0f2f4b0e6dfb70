// The store's side of the gamer profile: the level status over its Steam data and imported games, and the
// vault passes it starts.
#include <algorithm>

#include "app/consoles/VerifiedSessions.h"
#include "app/profile/ImportedGamesSaves.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/store/TolvaneStore.h"
#include "core/catalogue/GameCatalog.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app {

QString TolvaneStore::steamGameTitle(std::uint32_t appID) const {
    if (const SteamGame* game = library_.find(appID)) return game->name;
    if (const catalogue::GameDefinition* definition = catalogue::definition(appID)) {
        return QString::fromStdString(definition->title);
    }
    const SteamAppInfo& info = steamAccount_.steamAppInfo();
    if (const auto found = info.find(appID); found != info.end() && !found->second.name.empty()) {
        return QString::fromStdString(found->second.name);
    }
    const SteamAchievements& progress = steamAccount_.steamAchievements();
    if (const auto found = progress.find(appID); found != progress.end() && found->second.gameName) {
        return QString::fromStdString(*found->second.gameName);
    }
    return QStringLiteral("Steam App ") + QString::fromStdString(text::formatInteger(appID));
}

ledger::GamerLevelStatus TolvaneStore::gamerLevelStatus() const {
    if (!profileManager_) return {};
    std::vector<steam::SteamAchievementProgress> achievements;
    for (const auto& [appID, progress] : steamAccount_.steamAchievements()) achievements.push_back(progress);
    const auto title = [this](std::uint32_t appID) { return steamGameTitle(appID).toStdString(); };
    return profileManager_->computeGamerLevelStatus(achievements, steamAccount_.steamPlayerLevel(), title,
                                                    importedGames());
}

void TolvaneStore::beginVerifiedSession(const QString& title, const QString& launchedFile,
                                        const QString& consoleSystemID) {
    if (profileManager_) consoles::beginVerifiedSession(*profileManager_, title, launchedFile, consoleSystemID);
}

void TolvaneStore::backupSavesInBackground() {
    if (profileManager_) {
        gamer::backUpImportedGamesSaves(*profileManager_, importedGames(),
                                        sources_.bottlesFolder ? std::optional(sources_.bottlesFolder()) : std::nullopt,
                                        appModel_.bottleName());
    }
}

void TolvaneStore::showSyncedBanner() {
    const auto games = library_.gameCount() + std::count_if(importedGames().begin(), importedGames().end(),
                                                            [](const auto& game) { return game.isPlayableGame(); });
    showTransientBanner(QStringLiteral("Synced · ") + QString::number(games) + QStringLiteral(" games · ") +
                            QString::number(gamerLevelStatus().totalXP) + QStringLiteral(" verified pts"),
                        3.2);
}

gamer::GamerProfileSources TolvaneStore::gamerProfileSources() {
    return {.steamAccount = steamAccount_,
            .importedGames = importedGames_,
            .steamLibrary = library_,
            .playtime = playtime_,
            .levelStatus = [this] { return gamerLevelStatus(); },
            .totalTrackedMinutes = [this] { return totalTrackedPlaytimeMinutes(); },
            .playtimeMinutes = [this](std::uint32_t appID) { return playtimeMinutes(appID); },
            .steamGameTitle = [this](std::uint32_t appID) { return steamGameTitle(appID); },
            .verifyAndBackup =
                [this] {
                    backupAllSavesToVaultNow();
                    refreshEverything(false);
                }};
}

void TolvaneStore::backupAllSavesToVaultNow() {
    backupSavesInBackground();
    setBannerNotice(QStringLiteral("Scanning and backing up local game saves into your Tolvane Vault…"));
}

}  // namespace tolvane::app
