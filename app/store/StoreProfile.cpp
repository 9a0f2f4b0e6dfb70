// The store's side of the gamer profile: the level status over its Steam data and imported games, and the
// vault passes it starts.
#include <algorithm>

#include "app/consoles/VerifiedSessions.h"
#include "app/library/SteamGameTitle.h"
#include "app/profile/GamerLevel.h"
#include "app/profile/ImportedGamesSaves.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

QString TolvaneStore::steamGameTitle(std::uint32_t appID) const {
    return app::steamGameTitle(library_, steamAccount_, appID);
}

ledger::GamerLevelStatus TolvaneStore::gamerLevelStatus() const {
    // Without a profile manager the status is a default-constructed one, so showSyncedBanner can
    // read totalXP from it without a check of its own.
    if (!profileManager_) return {};
    return gamer::gamerLevelStatus(*profileManager_, library_, steamAccount_, importedGames());
}

void TolvaneStore::beginVerifiedSession(const QString& title, const QString& launchedFile,
                                        const QString& consoleSystemID) {
    if (profileManager_) consoles::beginVerifiedSession(*profileManager_, title, launchedFile, consoleSystemID);
}

void TolvaneStore::backupSavesInBackground() {
    if (profileManager_) {
        // The bottles folder comes from an optional callback. When it is not set, the backup gets
        // an empty optional in place of a path.
        gamer::backUpImportedGamesSaves(*profileManager_, importedGames(),
                                        sources_.bottlesFolder ? std::optional(sources_.bottlesFolder()) : std::nullopt,
                                        appModel_.bottleName());
    }
}

void TolvaneStore::showSyncedBanner() {
    // The two parts are counted differently: the Steam library adds its whole game count, the
    // imported games only those that pass isPlayableGame. With 40 Steam games and 5 imported ones,
    // 3 of them playable, the banner says 43.
    const auto games = library_.gameCount() + std::count_if(importedGames().begin(), importedGames().end(),
                                                            [](const auto& game) { return game.isPlayableGame(); });
    showTransientBanner(QStringLiteral("Synced · ") + QString::number(games) + QStringLiteral(" games · ") +
                            QString::number(gamerLevelStatus().totalXP) + QStringLiteral(" verified pts"),
                        3.2);
}

gamer::GamerProfileSources TolvaneStore::gamerProfileSources() {
    // The callbacks capture this, so the returned sources must not be used after the store is
    // gone. They ask the store at each call, which gives a page the current level and playtime and
    // not those of the moment the sources were built.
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
                    // The backup is started before the refresh.
                    backupAllSavesToVaultNow();
                    refreshEverything(false);
                }};
}

void TolvaneStore::backupAllSavesToVaultNow() {
    backupSavesInBackground();
    setBannerNotice(QStringLiteral("Scanning and backing up local game saves into your Tolvane Vault…"));
}

}  // namespace tolvane::app
