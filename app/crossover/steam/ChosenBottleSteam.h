#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/bottlesteam/SteamRootFacts.h"
#include "app/library/SteamGame.h"
#include "core/steam/SteamAccount.h"

// Steam's files in the chosen CrossOver bottle (and, for the facts beside the games, in every Steam folder the
// runtime driver knows), read again at each call so that a bottle switch counts at once. Blocking: run these on
// worker threads.
namespace tolvane::app::CrossOverEngine {

// The Steam games of the chosen bottle, the shared library in the home folder and the Whisky bottles.
std::vector<SteamGame> games();
// The first game of the list whose processes run.
std::optional<SteamGame> isAnyKnownGameRunning(const std::vector<SteamGame>& games);

std::optional<steam::SteamAccount> signedInSteamAccount();
std::map<std::uint32_t, bool> steamCloudStates(const std::vector<std::uint32_t>& appIDs);
// Steam's offline mode follows `isOffline`; never written while Steam runs or might run. True when rewritten.
bool syncSteamOfflineModeIfNeeded(bool isOffline);

std::map<std::uint32_t, steam::SteamPlaytimeRecord> steamPlaytimeRecords();
std::optional<std::int64_t> steamPlayerLevel();
steam::AppInfoSummaries steamAppInfoNames();
std::map<std::uint32_t, steam::SteamAchievementProgress> steamAchievementProgress();

}  // namespace tolvane::app::CrossOverEngine
