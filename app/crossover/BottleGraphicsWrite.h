#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/catalogue/PictureQualityMode.h"
#include "core/model/EngineIdentity.h"
#include "core/patchers/BottleState.h"

// Putting the store's graphics switches into a bottle configuration, and reading back what the file then holds.
namespace tolvane::app {

// The choices of one graphics write, taken on the GUI thread before the write starts.
struct BottleGraphicsChoice {
    model::GraphicsBackendID backend = model::GraphicsBackendID::d3dMetal;
    std::int64_t refreshRateHz = 60;
    bool enableMetalFX = true;
    bool enableMetal4 = true;
    bool enableSpatialUpscale = false;

    friend bool operator==(const BottleGraphicsChoice&, const BottleGraphicsChoice&) = default;
};

// What a bottle configuration says after a write; each is absent when the file cannot be read.
struct BottleStates {
    std::optional<patchers::GraphicsState> graphics;
    std::optional<patchers::HUDState> hud;
};

// 60 Hz, except for the 120 Hz picture mode, which takes the panel's rate up to 120.
std::int64_t bottleRefreshRate(catalogue::PictureQualityMode mode, int panelRefreshHz);

// The configuration's HUD state, absent when the file cannot be read as UTF-8 text.
std::optional<patchers::HUDState> bottleHUDStateAt(const std::filesystem::path& config);

// Writes the choice together with the saved HUD choices (logging kept on) into the configuration, then reads
// both states back. A failed write is not reported: the states show what the file really holds. Blocks; run it
// off the GUI thread.
BottleStates writeBottleGraphics(const BottleGraphicsChoice& choice, const std::filesystem::path& config);

}  // namespace tolvane::app
