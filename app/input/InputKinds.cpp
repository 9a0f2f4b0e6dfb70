/*
 * Holds the stored raw value and the display texts of each pad type and input mode in two constant
 * tables. The accessors index a table by the enum's numeric value, and the FromRaw functions go
 * the other way by searching the list of all values for a matching raw text. Both directions use
 * the same rows, so a raw value written out is recognised when read back.
 */
#include "app/input/InputKinds.h"

#include <cstddef>

namespace tolvane::app::input {

namespace {

struct PadTypeFacts {
    std::string_view raw;
    std::string_view label;
    std::string_view description;
};

// Rows must stand in the order of the PadType enumerators, because factsOf uses the enum value as
// the index: dualSense is 2 and reads the third row. A missing row still compiles and leaves empty
// texts at the end.
constexpr std::array<PadTypeFacts, kAllPadTypes.size()> kPadTypeFacts = {{
    {"auto", "Automatic",
     "The same kind as the controller that drives it: DualSense, DualShock 4, otherwise Xbox 360. A Steam "
     "Controller goes to SteamOS as itself."},
    {"xbox360", "Xbox 360 controller", "Buttons, sticks, triggers and rumble. No touchpad, gyro or lightbar."},
    {"dualsense", "DualSense",
     "The controller itself: touchpad, motion, lightbar, mute button and adaptive triggers, as on a Steam Deck."},
    {"dualshock4", "DualShock 4", "The controller itself: touchpad, motion and lightbar."},
    {"steamcontroller", "Steam Controller",
     "Only a Steam Controller is passed through as itself, with trackpads, gyro and back buttons. Other "
     "controllers appear as Xbox 360."},
}};

struct InputModeFacts {
    std::string_view raw;
    std::string_view label;
    std::string_view symbol;
};

// Same rule as above, with the order of InputMode.
constexpr std::array<InputModeFacts, kAllInputModes.size()> kInputModeFacts = {{
    {"keyboard", "Keyboard & trackpad", "keyboard"},
    {"controller", "Controller", "gamecontroller.fill"},
    {"both", "Both", "slider.horizontal.3"},
}};

// There is no bounds check, so the value must be one of the enumerators.
const PadTypeFacts& factsOf(PadType type) { return kPadTypeFacts[static_cast<std::size_t>(type)]; }
const InputModeFacts& factsOf(InputMode mode) { return kInputModeFacts[static_cast<std::size_t>(mode)]; }

}  // namespace

std::string_view rawValue(PadType type) { return factsOf(type).raw; }
std::string_view label(PadType type) { return factsOf(type).label; }
std::string_view description(PadType type) { return factsOf(type).description; }

std::optional<PadType> padTypeFromRaw(std::string_view raw) {
    for (const PadType type : kAllPadTypes) {
        if (rawValue(type) == raw) return type;
    }
    return std::nullopt;
}

std::string_view rawValue(InputMode mode) { return factsOf(mode).raw; }
std::string_view label(InputMode mode) { return factsOf(mode).label; }
std::string_view symbol(InputMode mode) { return factsOf(mode).symbol; }

std::optional<InputMode> inputModeFromRaw(std::string_view raw) {
    for (const InputMode mode : kAllInputModes) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

}  // namespace tolvane::app::input
