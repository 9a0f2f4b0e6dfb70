#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

#include "app/import/ImportedGamesModel.h"
#include "app/launch/PlaytimeQueries.h"
#include "app/library/GameQueries.h"

namespace tolvane::app::testing {

// The game pages' answers with the play time over the models given, no game saved, no profile to apply and nothing
// to watch; a test sets what more it needs.
inline GameQueries playtimeGameQueries(const SteamAccountData& account, const launch::PlaytimeTracker& playtime,
                                       const SteamLibrary& library, const ImportedGamesModel& importedGames) {
    return {.playtimeMinutes = [&account, &playtime](
                                   std::uint32_t appID) { return launch::playtimeMinutes(account, playtime, appID); },
            .isPlayedRealSteamGame =
                [&account, &library](std::uint32_t appID) {
                    return launch::isPlayedRealSteamGame(account, library, appID);
                },
            .totalTrackedPlaytimeMinutes =
                [&account, &playtime, &library, &importedGames] {
                    return launch::totalTrackedPlaytimeMinutes(account, playtime, library, importedGames.games());
                },
            .savedGameKeys = [] { return QStringList(); },
            .isGameSaved = [](std::uint32_t) { return false; },
            .effectiveProfile = [](std::uint32_t) { return std::optional<model::GameProfile>(); },
            .watchSavedGameKeys = [](QObject*, std::function<void()>) {},
            .watchGameOverrides = [](QObject*, std::function<void()>) {}};
}

}  // namespace tolvane::app::testing
