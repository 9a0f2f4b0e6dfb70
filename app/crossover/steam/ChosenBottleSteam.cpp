/*
 * Binds the bottle-level Steam functions to the bottle that is chosen at the moment of the call.
 * Account, cloud and offline mode use that bottle's Steam folder alone, while playtime, level, app
 * names and achievements are gathered from the whole list of Steam folders. Nothing is cached
 * here.
 */
#include "app/crossover/steam/ChosenBottleSteam.h"

#include "app/bottlesteam/BottleSteamLibrary.h"
#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/crossover/steam/BottleSteamAccount.h"
#include "app/paths/CrossOverLayout.h"

namespace tolvane::app::CrossOverEngine {

namespace {

// Worked out anew at each call; a stored path would keep pointing at the old bottle after a
// switch.
Path chosenSteamRoot() { return bottlesteam::steamRootInBottle(bottleURL()); }

}  // namespace

std::vector<SteamGame> games() {
    const Path home = realUserHome();
    return bottlesteam::steamGames({bottleURL(), home, home / layout::kWhiskyBottlesInHome});
}

// Tests the games in list order and stops at the first that runs, so later games are not checked;
// an empty list gives none.
std::optional<SteamGame> isAnyKnownGameRunning(const std::vector<SteamGame>& games) {
    for (const SteamGame& game : games) {
        if (isGameRunning(game)) return game;
    }
    return std::nullopt;
}

std::optional<steam::SteamAccount> signedInSteamAccount() {
    return bottlesteam::signedInSteamAccount(chosenSteamRoot());
}

std::map<std::uint32_t, bool> steamCloudStates(const std::vector<std::uint32_t>& appIDs) {
    // Answers before the bottle's folder is even looked up.
    if (appIDs.empty()) return {};
    return bottlesteam::steamCloudStates(chosenSteamRoot(), appIDs);
}

bool syncSteamOfflineModeIfNeeded(bool isOffline) {
    // Only the bottle's own Steam writes its login users file back when it exits.
    return bottlesteam::syncSteamOfflineModeIfNeeded(chosenSteamRoot(), isOffline, [] { return ourCommandLines(); });
}

// Like the three functions below, this takes its folders from `steamRootDirectories()` and not
// from `chosenSteamRoot()`.
std::map<std::uint32_t, steam::SteamPlaytimeRecord> steamPlaytimeRecords() {
    return bottlesteam::steamPlaytimeRecords(steamRootDirectories());
}

std::optional<std::int64_t> steamPlayerLevel() { return bottlesteam::steamPlayerLevel(steamRootDirectories()); }

steam::AppInfoSummaries steamAppInfoNames() { return bottlesteam::steamAppInfoNames(steamRootDirectories()); }

std::map<std::uint32_t, steam::SteamAchievementProgress> steamAchievementProgress() {
    return bottlesteam::steamAchievementProgress(steamRootDirectories());
}

}  // namespace tolvane::app::CrossOverEngine
