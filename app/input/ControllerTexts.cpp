/*
 * Turns raw controller data into display values, with a fallback where a name, charge or player
 * index is missing or out of range.
 */
#include "app/input/ControllerTexts.h"

#include <algorithm>
#include <cmath>

#include "core/text/DecimalNumber.h"

namespace tolvane::app::input {

namespace {
constexpr int kPlayers = 4;
}

std::string controllerName(std::string_view name, std::string_view category) {
    if (!name.empty()) return std::string(name);
    if (!category.empty()) return std::string(category);
    return "Controller";
}

std::optional<std::string> batteryText(std::optional<double> level) {
    if (!level || !std::isfinite(*level) || *level < 0) return std::nullopt;
    // No upper limit is applied: 0.456 gives 46, and 1.2 would give 120.
    return text::formatInteger(std::lround(*level * 100)) + " %";
}

std::string_view batterySymbol(double level) {
    if (level >= 0.75) return "battery.100";
    if (level >= 0.5) return "battery.75";
    if (level >= 0.25) return "battery.50";
    return "battery.25";
}

int slotNumber(std::size_t position, std::optional<int> playerIndex) {
    if (playerIndex && *playerIndex >= 0 && *playerIndex < kPlayers) return *playerIndex + 1;
    // An index of -1 or 4 lands here too. Position 1 gives 2 and position 6 gives 4, so
    // controllers past the fourth share the last number.
    return static_cast<int>(std::min<std::size_t>(position + 1, kPlayers));
}

}  // namespace tolvane::app::input
