#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/platform/windows/WindowService.h"
#include "core/patchers/Resolution.h"

// The display questions asked around a launch: which screen a game will fill, how many pixels that screen
// has, and how fast the main screen refreshes.
namespace tolvane::app::CrossOverEngine {

// The screen the game's window lies on: the front-most window whose owner name holds one of the process names
// (".exe" removed, letter case ignored) decides by its centre; the first screen (in the system's order) that
// holds the centre wins, low edges counting and high edges not. Without such a window, the main screen.
std::optional<platform::ScreenRecord> targetScreenForFullScreen(platform::WindowService& windows,
                                                                const std::vector<std::string>& processNames);

// The size of that screen in desktop units, or in device pixels when the bottle draws at full resolution
// (`fullResolution`: the bottle's retina mode), rounded half away from zero.
std::optional<patchers::PixelSize> targetScreenDimensions(platform::WindowService& windows,
                                                          const std::vector<std::string>& processNames,
                                                          bool fullResolution);

// The main screen's size: its mode's pixels when the bottle draws at full resolution and they are known, else
// its desktop size, else its pixels; absent when nothing is known.
std::optional<patchers::PixelSize> mainDisplayPixelDimensions(platform::WindowService& windows, bool fullResolution);

// The main screen's refresh rate in hertz, never below 60; 60 without any screen.
int panelRefreshRate(platform::WindowService& windows);

// The primary screen, or the first one when none is marked primary.
std::optional<platform::ScreenRecord> mainScreen(const std::vector<platform::ScreenRecord>& screens);

}  // namespace tolvane::app::CrossOverEngine
