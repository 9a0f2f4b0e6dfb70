#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/model/GameProfile.h"

namespace tolvane::app {

// What the game pages read of the published state the store keeps of its own (the saved games, the overrides) and
// of the answers it puts together from several sub-models, asked through functions so a page model holds no store.
// A test gives its own.
struct GameQueries {
    // Runs `slot` on `receiver`'s thread whenever the watched state changes, for as long as `receiver` lives.
    using Watch = std::function<void(QObject* receiver, std::function<void()> slot)>;

    // Steam's or the launcher's play time of a Steam game, the larger.
    std::function<std::int64_t(std::uint32_t appID)> playtimeMinutes;
    // The id names a game (not a tool or a soundtrack) the user played.
    std::function<bool(std::uint32_t appID)> isPlayedRealSteamGame;
    // The Most Played total: the real Steam games' and the imported games' minutes.
    std::function<std::int64_t()> totalTrackedPlaytimeMinutes;
    std::function<QStringList()> savedGameKeys;
    std::function<bool(std::uint32_t appID)> isGameSaved;
    // The profile the next launch of the game applies, when it has one.
    std::function<std::optional<model::GameProfile>(std::uint32_t appID)> effectiveProfile;
    Watch watchSavedGameKeys;
    Watch watchGameOverrides;
};

// A watch that runs the slot on each of the sender's signals given.
template <typename Sender, typename... Changes>
GameQueries::Watch watchSignals(Sender& sender, Changes... changes) {
    return [&sender, changes...](QObject* receiver, std::function<void()> slot) {
        (QObject::connect(&sender, changes, receiver, slot), ...);
    };
}

}  // namespace tolvane::app
