/*
 * Connects the optimizer's Steam functions to the folders they work on. The signed-in account, the
 * cloud states and the offline mode use the Steam root of the bottle that bottleURL() names, while
 * playtime, level, app names and achievements take the list from steamRootDirectories(). The
 * folders are asked for again on each call, and no result is kept here.
 */
#include "app/optimize/steam/ChosenBottleSteam.h"

#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/optimize/steam/BottleSteamAccount.h"
#include "app/optimize/steam/BottleSteamLibrary.h"
#include "app/optimize/steam/SteamFolders.h"
#include "app/paths/CrossOverLayout.h"

namespace tolvane::app::CrossOverEngine {

namespace {

Path chosenSteamRoot() { return optimize::steamRootInBottle(bottleURL()); }

}  // namespace

std::vector<SteamGame> games() {
    const Path home = realUserHome();
    return optimize::steamGames({bottleURL(), home, home / layout::kWhiskyBottlesInHome});
}

// Asks in list order and stops at the first running game; an empty list gives no game.
std::optional<SteamGame> isAnyKnownGameRunning(const std::vector<SteamGame>& games) {
    for (const SteamGame& game : games) {
        if (isGameRunning(game)) return game;
    }
    return std::nullopt;
}

std::optional<steam::SteamAccount> signedInSteamAccount() { return optimize::signedInSteamAccount(chosenSteamRoot()); }

std::map<std::uint32_t, bool> steamCloudStates(const std::vector<std::uint32_t>& appIDs) {
    // Without ids there is nothing to look up, so the Steam root is not worked out.
    if (appIDs.empty()) return {};
    return optimize::steamCloudStates(chosenSteamRoot(), appIDs);
}

bool syncSteamOfflineModeIfNeeded(bool isOffline) {
    // Only the bottle's own Steam writes its login users file back when it exits.
    return optimize::syncSteamOfflineModeIfNeeded(chosenSteamRoot(), isOffline, [] { return ourCommandLines(); });
}

std::map<std::uint32_t, steam::SteamPlaytimeRecord> steamPlaytimeRecords() {
    return optimize::steamPlaytimeRecords(steamRootDirectories());
}

std::optional<std::int64_t> steamPlayerLevel() { return optimize::steamPlayerLevel(steamRootDirectories()); }

steam::AppInfoSummaries steamAppInfoNames() { return optimize::steamAppInfoNames(steamRootDirectories()); }

std::map<std::uint32_t, steam::SteamAchievementProgress> steamAchievementProgress() {
    return optimize::steamAchievementProgress(steamRootDirectories());
}

}  // namespace tolvane::app::CrossOverEngine
