/*
 * Turns environment variables into typed start-up settings. The reading goes through a lookup
 * function, so the same rules apply to the process environment and to any other source of values;
 * malformed values leave their setting off instead of raising an error.
 */
#include "app/shell/startup/AutomationSettings.h"

#include <charconv>
#include <cstdlib>

namespace tolvane::app::startup {

bool isExactlyOne(const std::optional<std::string>& value) { return value && *value == "1"; }

std::optional<std::uint32_t> parseAppID(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        // Checked first because from_chars stops quietly at the first character that is not a
        // digit: "12ab" would otherwise yield 12.
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Overflow shows up here: 4294967295 passes, 4294967296 is out of range and gives no id.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

AutomationSettings AutomationSettings::read(const std::function<std::optional<std::string>(const char*)>& lookup) {
    AutomationSettings settings;
    const auto shots = lookup("TOLVANE_RENDER_SHOTS");
    settings.renderShots = shots && !shots->empty();
    if (const auto id = lookup("TOLVANE_LIVE_LAUNCH_VERIFY")) settings.liveVerifyAppID = parseAppID(*id);
    settings.streamSheet = isExactlyOne(lookup("TOLVANE_STREAM_SHEET"));
    settings.autoLaunch = isExactlyOne(lookup("TOLVANE_AUTOLAUNCH"));
    settings.tutorialStepPresent = lookup("TOLVANE_TUTORIAL_STEP").has_value();
    settings.skipTutorial = isExactlyOne(lookup("TOLVANE_SKIP_TUTORIAL"));
    return settings;
}

AutomationSettings AutomationSettings::fromProcessEnvironment() {
    return read([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        // Copied at once, since getenv's buffer may change with the environment.
        return std::string(value);
    });
}

}  // namespace tolvane::app::startup
