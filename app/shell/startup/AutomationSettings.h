#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::app::startup {

// The automation variables the window's start-up reads, once, from the process environment.
struct AutomationSettings {
    // TOLVANE_RENDER_SHOTS names a folder: the screenshot mode owns the run.
    bool renderShots = false;
    // TOLVANE_LIVE_LAUNCH_VERIFY, when it is an unsigned 32-bit decimal number.
    std::optional<std::uint32_t> liveVerifyAppID{};
    // TOLVANE_STREAM_SHEET is "1": start on the remote page without the tour.
    bool streamSheet = false;
    // TOLVANE_AUTOLAUNCH is "1": reload games, benchmark and launch the selected game tuned.
    bool autoLaunch = false;
    // TOLVANE_TUTORIAL_STEP is present, whatever its value: show the tour.
    bool tutorialStepPresent = false;
    // TOLVANE_SKIP_TUTORIAL is "1".
    bool skipTutorial = false;

    // `lookup` answers a variable's value, or nothing when it is not set.
    static AutomationSettings read(const std::function<std::optional<std::string>(const char*)>& lookup);
    static AutomationSettings fromProcessEnvironment();
};

// Only the one-character text "1" switches a mode on.
bool isExactlyOne(const std::optional<std::string>& value);
// Decimal digits only, within 0...4294967295; anything else (empty, signs, spaces, overflow) is no id.
std::optional<std::uint32_t> parseAppID(std::string_view text);

}  // namespace tolvane::app::startup
