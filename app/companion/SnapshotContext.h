#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/library/SteamGame.h"
#include "core/model/GameProfile.h"

namespace tolvane::app {

// The library's games as one list that no one changes any more: handed to other threads without copying the games,
// and kept by whoever still reads it while the library moves on to a new list. Null: no games.
using GamesSnapshot = std::shared_ptr<const std::vector<SteamGame>>;

// What the store hands the bridge for one status document, read on the GUI thread.
struct SnapshotContext {
    GamesSnapshot games;
    std::optional<model::GameProfile> profile;
    std::optional<QString> runningGame;
    std::optional<std::uint32_t> selectedAppID;
};

// What the bridge knows of the request a status document answers.
struct SnapshotRequest {
    std::string version;
    std::string macName;
    // The request carried the right code: the document may name the machine's addresses.
    bool includeNetworkAddresses = false;
    bool pairingRejected = false;
    bool pairingLocked = false;
    std::int64_t attemptsLeft = 0;
};

}  // namespace tolvane::app
