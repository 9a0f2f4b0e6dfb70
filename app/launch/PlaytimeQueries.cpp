/*
 * Answers play-time questions by joining Steam's account data, the local tracker and the library,
 * with no state of its own. The total walks Steam's records, keeps those that pass as real games,
 * and then adds the imported games.
 */
#include "app/launch/PlaytimeQueries.h"

#include <algorithm>

#include "app/artwork/ArtKeys.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamLibrary.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::app::launch {

std::int64_t playtimeMinutes(const SteamAccountData& account, const PlaytimeTracker& playtime, std::uint32_t appID) {
    const auto steam = account.steamPlaytime().find(appID);
    const std::int64_t steamMinutes = steam == account.steamPlaytime().end() ? 0 : steam->second.playtimeMinutes;
    // The larger and not the sum, because both may have counted the same hours: 120 minutes from
    // Steam and 90 tracked here give 120, not 210.
    return std::max(steamMinutes, playtime.localMinutes(artwork::steamArtKey(appID).toStdString()));
}

bool isPlayedRealSteamGame(const SteamAccountData& account, const SteamLibrary& library, std::uint32_t appID) {
    // App info, where there is some, decides alone: an entry that is not a game gives false even
    // if the catalogue or the library knows the id.
    if (const auto info = account.steamAppInfo().find(appID); info != account.steamAppInfo().end())
        return info->second.isGame();
    if (catalogue::definition(appID) != nullptr) return true;
    return library.find(appID) != nullptr;
}

std::int64_t totalTrackedPlaytimeMinutes(const SteamAccountData& account, const PlaytimeTracker& playtime,
                                         const SteamLibrary& library,
                                         const std::vector<importer::ImportedGame>& importedGames) {
    std::int64_t total = 0;
    for (const auto& [appID, record] : account.steamPlaytime()) {
        if (record.playtimeMinutes > 0 && isPlayedRealSteamGame(account, library, appID)) {
            total += playtimeMinutes(account, playtime, appID);
        }
    }
    for (const importer::ImportedGame& game : importedGames) {
        // Imported games are keyed by their target path and have just the tracker's minutes; one
        // without a record or an open session adds 0.
        total += playtime.localMinutes(artwork::localArtKey(QString::fromStdString(game.targetPath)).toStdString());
    }
    return total;
}

}  // namespace tolvane::app::launch
