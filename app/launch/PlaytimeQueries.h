#pragma once

#include <cstdint>
#include <vector>

#include "app/import/ImportedGame.h"

namespace tolvane::app {
class SteamAccountData;
class SteamLibrary;
}  // namespace tolvane::app

namespace tolvane::app::launch {

class PlaytimeTracker;

// A Steam game's minutes: the larger of Steam's own count and the time tracked here.
std::int64_t playtimeMinutes(const SteamAccountData& account, const PlaytimeTracker& playtime, std::uint32_t appID);

// Steam's app info says it is a game; without app info, a catalogue title or a game of the library is one.
bool isPlayedRealSteamGame(const SteamAccountData& account, const SteamLibrary& library, std::uint32_t appID);

// The minutes of every played Steam game and every imported game.
std::int64_t totalTrackedPlaytimeMinutes(const SteamAccountData& account, const PlaytimeTracker& playtime,
                                         const SteamLibrary& library,
                                         const std::vector<importer::ImportedGame>& importedGames);

}  // namespace tolvane::app::launch
