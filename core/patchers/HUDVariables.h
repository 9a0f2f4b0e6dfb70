#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/patchers/IniSectionEditor.h"

namespace tolvane::patchers {

// The Metal HUD layout values differ between the core library's edit and the application's own.
enum class HUDLayout {
    // Compact at scale 0.6; the full layout only switches the two hide settings off.
    Library,
    // Compact at scale 0.28; the full layout is positioned top right at scale 0.35.
    Application,
};

// The Metal HUD environment variables for one choice: on or off, logging, then the layout variables.
// Variables are never removed, so a layout left behind keeps its position and width settings.
SettingPairs hud_variables(bool overlayVisible, bool compact, bool keepLogging, HUDLayout layout);

// On Linux MangoHud draws the frame-rate overlay and writes the frame log: "MANGOHUD" loads it (for the overlay or
// for logging) and "MANGOHUD_CONFIG" gives the layout, hides the overlay when only logging is wanted, and sends the
// frame log into `frameLogFolder`. No folder, or one whose path the comma-separated configuration cannot hold,
// leaves logging out.
SettingPairs mangohud_variables(bool overlayVisible, bool compact, bool keepLogging,
                                const std::filesystem::path& frameLogFolder);

// MangoHud writes its frame log only once the logging time has run out, so the log covers this many seconds of
// play, starting a second after the game's first frame.
inline constexpr int kMangoHudLogSeconds = 30;

// The core library's HUD edit of a bottle configuration text: its HUD variables written by its own editor.
std::string patch_hud(std::string_view configText, bool overlayVisible, bool compact, bool keepLogging);

}  // namespace tolvane::patchers
