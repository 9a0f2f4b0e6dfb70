#pragma once

#include <functional>
#include <optional>

#include "app/library/SteamGame.h"
#include "app/optimize/LaunchError.h"

namespace tolvane::app::optimize::testing {

// A Steam game of the CrossOver bottle.
inline SteamGame crossOverGame(std::uint32_t appID, const char* name,
                               steam::InstallState state = steam::InstallState::Installed) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    game.installState = state;
    game.sourceEngine = QStringLiteral("CrossOver");
    return game;
}

// The answer of a launch that reports how it went: none yet, or the error that ended it (none once the game
// started).
struct LaunchAnswer {
    std::optional<std::optional<LaunchError>> result;
    std::function<void(std::optional<LaunchError>)> callback() {
        return [this](std::optional<LaunchError> error) { result = std::move(error); };
    }
};

}  // namespace tolvane::app::optimize::testing
