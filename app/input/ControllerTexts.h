#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How a connected controller is shown: its name, its battery, and the player number of its tile.
namespace tolvane::app::input {

// The controller's own name when it has one, else its kind, else "Controller".
std::string controllerName(std::string_view name, std::string_view category);

// The charge (0.0 to 1.0) as a whole percent, halves rounded away from zero, then " %" ("80 %"); none without a
// charge, for a negative one or one that is not a number.
std::optional<std::string> batteryText(std::optional<double> level);

// "battery.100" from 0.75, "battery.75" from 0.5, "battery.50" from 0.25, else "battery.25".
std::string_view batterySymbol(double level);

// The player number of the controller at `position` (from 0): its player index plus one when that is 0 to 3,
// else its position plus one, at most 4.
int slotNumber(std::size_t position, std::optional<int> playerIndex);

}  // namespace tolvane::app::input
