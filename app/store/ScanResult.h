#pragma once

#include <QStringList>

#include <optional>
#include <vector>

#include "app/store/SteamGame.h"
#include "core/model/HostSnapshot.h"
#include "core/patchers/BottleState.h"
#include "core/stores/ExternalStoreGame.h"

namespace tolvane::app {

// Everything one full rescan gathers off the GUI thread; the store publishes it field by field.
struct ScanResult {
    std::vector<SteamGame> games;
    QStringList cxBottles;
    std::optional<patchers::HudState> hudState;
    std::optional<patchers::GraphicsState> gfxState;
    bool vmInstalled = false;
    std::optional<double> freeGB;
    model::HostSnapshot host;
    std::vector<stores::ExternalStoreGame> externalGames;
};

}  // namespace tolvane::app
