/*
 * Writes the graphics and HUD choice into a bottle's config file and reports what the file then
 * holds. The result is read back from disk, not copied from the choice, so a failed write shows up
 * as the old state.
 */
#include "app/crossover/BottleGraphicsWrite.h"

#include <algorithm>
#include <exception>

#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/BottleWideWrite.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/LaunchTelemetry.h"
#include "app/crossover/SteamStart.h"
#include "core/patchers/BottleConfigPatcher.h"

namespace tolvane::app {

namespace {

using patchers::BottleConfigPatcher;

}  // namespace

std::int64_t bottleRefreshRate(catalogue::PictureQualityMode mode, int panelRefreshHz) {
    // Outside proMotion120 the rate is 60 whatever the panel does. In that mode a 144 Hz panel
    // gives 120 and a 90 Hz panel gives 90.
    if (mode != catalogue::PictureQualityMode::proMotion120) return 60;
    return std::min(panelRefreshHz, 120);
}

std::optional<patchers::HUDState> bottleHUDStateAt(const std::filesystem::path& config) {
    const std::optional<std::string> text = bottlesteam::readUtf8(config);
    if (!text) return std::nullopt;
    return BottleConfigPatcher::readHUDState(*text);
}

BottleStates writeBottleGraphics(const BottleGraphicsChoice& choice, const std::filesystem::path& config) {
    // Runs before the patch, which needs a file to work on, and outside the try, so an exception
    // from it reaches the caller.
    CrossOverEngine::makeMissingWineBottleConfig(config);
    try {
        BottleConfigPatcher::applyGraphicsAndHUD(choice.backend, choice.refreshRateHz, choice.enableMetalFX,
                                                 choice.enableMetal4, choice.enableSpatialUpscale, false,
                                                 CrossOverEngine::hudVisible(), CrossOverEngine::hudCompact(),
                                                 CrossOverEngine::frameLogFolderMade(), config, false, kBottleWideGame);
    } catch (const std::exception&) {
        // Missing file, refused or failed write: the read-back below tells what the bottle holds.
    }
    BottleStates states;
    // If the file cannot be read, the graphics state keeps its default.
    if (const std::optional<std::string> text = bottlesteam::readUtf8(config)) {
        states.graphics = BottleConfigPatcher::readGraphicsState(*text);
    }
    states.hud = bottleHUDStateAt(config);
    return states;
}

}  // namespace tolvane::app
