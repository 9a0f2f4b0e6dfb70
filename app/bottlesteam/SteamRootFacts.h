#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "core/steam/AchievementProgress.h"
#include "core/steam/AppInfoReader.h"
#include "core/steam/LocalConfig.h"

// The facts the library, home and profile pages show beside the games, gathered from every Steam folder (the
// chosen bottle's first, then the other bottles'), merged across folders and accounts by fixed rules. Nothing is
// kept between calls; unreadable files and folders are passed over.
namespace tolvane::app::bottlesteam {

using SteamRoots = std::vector<std::filesystem::path>;

// Per application: the larger total and recent play time of any account, and the later last-played date.
std::map<std::uint32_t, tolvane::steam::SteamPlaytimeRecord> steamPlaytimeRecords(const SteamRoots& roots);

// The level in the most recently changed local configuration file that holds one.
std::optional<std::int64_t> steamPlayerLevel(const SteamRoots& roots);

// Per application, the summary of the first folder whose app info cache knows it.
tolvane::steam::AppInfoSummaries steamAppInfoNames(const SteamRoots& roots);

// Per game with an achievement schema: within a folder the most recently written statistics file of any
// account; across folders the copy with more unlocked achievements, the earlier folder's on a tie.
std::map<std::uint32_t, tolvane::steam::SteamAchievementProgress> steamAchievementProgress(const SteamRoots& roots);

}  // namespace tolvane::app::bottlesteam
