#pragma once

#include <array>
#include <optional>
#include <string_view>

// The virtual pad SteamOS is shown and the way the user prefers to play, with their stored raw values and the
// texts every page shows for them.
namespace tolvane::app::input {

enum class PadType { automatic, xbox360, dualSense, dualShock4, steamController };

inline constexpr std::array<PadType, 5> kAllPadTypes = {PadType::automatic, PadType::xbox360, PadType::dualSense,
                                                        PadType::dualShock4, PadType::steamController};

std::string_view rawValue(PadType type);
std::string_view label(PadType type);
std::string_view description(PadType type);
// None for a text that is not one of the five raw values.
std::optional<PadType> padTypeFromRaw(std::string_view raw);

enum class InputMode { keyboard, controller, both };

inline constexpr std::array<InputMode, 3> kAllInputModes = {InputMode::keyboard, InputMode::controller,
                                                            InputMode::both};

std::string_view rawValue(InputMode mode);
std::string_view label(InputMode mode);
std::string_view symbol(InputMode mode);
// None for a text that is not one of the three raw values (compared exactly).
std::optional<InputMode> inputModeFromRaw(std::string_view raw);

}  // namespace tolvane::app::input
