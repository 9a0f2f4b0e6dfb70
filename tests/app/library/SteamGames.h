/*
 * Builds a SteamGame from an app id, a name and a state, taking the folder from the name without
 * its spaces ("Lane Wars" gives "LaneWars").
 */
#pragma once

#include <cstdint>

#include "app/library/SteamGame.h"
#include "tests/app/support/AppTestingNamespace.h"

namespace tolvane::app::testing {

inline SteamGame steamGame(std::uint32_t appID, const char* name,
                           steam::InstallState state = steam::InstallState::Installed) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    game.installDir = QString::fromUtf8(name).remove(QLatin1Char(' '));
    game.installState = state;
    game.sourceEngine = QStringLiteral("CrossOver");
    return game;
}

}  // namespace tolvane::app::testing
