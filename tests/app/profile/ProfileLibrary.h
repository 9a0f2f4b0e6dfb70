#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "app/import/ImportedGamesModel.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamGameTitle.h"
#include "app/library/SteamLibrary.h"
#include "app/profile/GamerLevel.h"
#include "app/profile/GamerProfileModel.h"

namespace tolvane::app::gamer::testing {

// What the profile's model reads of the library, over its own Steam account data, Steam library, imported games and
// play time kept in a folder of the test's: the level and the Steam games' titles follow their own rules, the play
// minutes are the ones the test gives.
struct ProfileLibrary {
    explicit ProfileLibrary(const std::filesystem::path& root) : playtime(root / "playtime.json") {}

    GamerProfileSources sources(TolvaneProfileManager& manager) {
        return {.steamAccount = account,
                .importedGames = importedGames,
                .steamLibrary = library,
                .playtime = playtime,
                .levelStatus =
                    [this, &manager] { return gamerLevelStatus(manager, library, account, importedGames.games()); },
                .totalTrackedMinutes = [] { return std::int64_t{0}; },
                .playtimeMinutes =
                    [this](std::uint32_t appID) {
                        const auto found = minutes.find(appID);
                        return found == minutes.end() ? std::int64_t{0} : found->second;
                    },
                .steamGameTitle = [this](std::uint32_t appID) { return title(appID); },
                // The store's pass, tested with the store.
                .verifyAndBackup = [] {}};
    }

    QString title(std::uint32_t appID) const { return steamGameTitle(library, account, appID); }
    void addAchievements(std::vector<steam::SteamAchievementProgress> list) {
        SteamAchievements all = account.steamAchievements();
        for (auto& entry : list) all[entry.appID] = std::move(entry);
        account.setSteamAchievements(std::move(all));
    }

    SteamAccountData account;
    SteamLibrary library;
    ImportedGamesModel importedGames;
    launch::PlaytimeTracker playtime;
    std::map<std::uint32_t, std::int64_t> minutes;
};

}  // namespace tolvane::app::gamer::testing
