/*
 * Lists the game controllers SDL can map and reports when one arrives or leaves. The constructor
 * takes an SDL subsystem and registers watch(), which passes arrivals and departures on to the
 * function given to onChange(). connected() builds a fresh list on each call and opens no
 * controller. For the charge it passes SDL's device path to batteryLevel(), which looks in the
 * kernel's device tree. Without a subsystem, the list stays empty and pump() does nothing.
 */
#include "app/platform/sdl/SdlControllers.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/platform/sdl/SdlSubsystem.h"
#include "core/text/DecimalNumber.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::app::platform::sdl {
namespace {

const char* categoryOf(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360: return "Xbox 360";
    case SDL_CONTROLLER_TYPE_XBOXONE: return "Xbox One";
    case SDL_CONTROLLER_TYPE_PS3: return "DualShock 3";
    case SDL_CONTROLLER_TYPE_PS4: return "DualShock 4";
    case SDL_CONTROLLER_TYPE_PS5: return "DualSense";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return "Switch Pro Controller";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT: return "Nintendo Switch Joy-Con (L)";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT: return "Nintendo Switch Joy-Con (R)";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return "Nintendo Switch Joy-Con (L/R)";
    case SDL_CONTROLLER_TYPE_AMAZON_LUNA: return "Amazon Luna";
    case SDL_CONTROLLER_TYPE_GOOGLE_STADIA: return "Stadia";
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD: return "NVIDIA SHIELD";
    default: return "";
    }
}

// Returns the first usable charge among the supplies in this directory. A supply with no readable
// capacity, or with one that is not a whole number from 0 to 100, is passed over for the next. A
// capacity of 87 gives 0.87.
std::optional<double> capacityIn(const std::filesystem::path& powerSupplies) {
    std::error_code error;
    if (!std::filesystem::is_directory(powerSupplies, error)) return std::nullopt;
    std::vector<std::filesystem::path> supplies;
    for (const auto& entry : std::filesystem::directory_iterator(powerSupplies, error))
        supplies.push_back(entry.path());
    // Directory order is unspecified; sorting makes the same supply win each time when a device
    // has several.
    std::sort(supplies.begin(), supplies.end());
    for (const std::filesystem::path& supply : supplies) {
        std::ifstream in(supply / "capacity");
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        const std::optional<int> percent = text::parseDecimal<int>(text::trimUnicodeWhiteSpace(text.str()));
        if (percent && *percent >= 0 && *percent <= 100) return *percent / 100.0;
    }
    return std::nullopt;
}

}  // namespace

SdlControllers::SdlControllers(std::filesystem::path sysfs)
    : sysfs_(std::move(sysfs)), subsystem_(SdlSubsystem::acquire(SDL_INIT_GAMECONTROLLER)) {
    if (subsystem_) SDL_AddEventWatch(&SdlControllers::watch, this);
}

SdlControllers::~SdlControllers() {
    // The same function and pointer pair as in the constructor is needed to find the watch. It
    // goes before the members are destroyed, while SDL still runs and changed_ still exists.
    if (subsystem_) SDL_DelEventWatch(&SdlControllers::watch, this);
}

void SdlControllers::onChange(std::function<void()> changed) { changed_ = std::move(changed); }

int SdlControllers::watch(void* self, SDL_Event* event) {
    auto* controllers = static_cast<SdlControllers*>(self);
    const bool arrivalOrDeparture =
        event->type == SDL_CONTROLLERDEVICEADDED || event->type == SDL_CONTROLLERDEVICEREMOVED;
    if (arrivalOrDeparture && controllers->changed_) controllers->changed_();
    // SDL ignores the result of an event watch; the event stays in the queue either way.
    return 1;
}

std::vector<ConnectedController> SdlControllers::connected() const {
    std::vector<ConnectedController> controllers;
    if (!subsystem_) return controllers;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (!SDL_IsGameController(index)) continue;
        ConnectedController controller;
        if (const char* name = SDL_JoystickNameForIndex(index)) controller.name = name;
        controller.category = categoryOf(SDL_GameControllerTypeForIndex(index));
        // SDL answers -1 for a controller without a player, which leaves playerIndex unset.
        if (const int player = SDL_JoystickGetDevicePlayerIndex(index); player >= 0) controller.playerIndex = player;
        if (const char* path = SDL_GameControllerPathForIndex(index); path != nullptr && *path != '\0') {
            controller.batteryLevel = batteryLevel(path, sysfs_);
        }
        controllers.push_back(std::move(controller));
    }
    return controllers;
}

void SdlControllers::pump() {
    if (subsystem_) SDL_PumpEvents();
}

// Only the last part of the path counts: /dev/input/event5 is looked up as event5. A hidraw name
// has no entry under class/input, so it falls through to the second place. A charge of 0.0 still
// counts as found, because the test is on the optional and not on its value.
std::optional<double> batteryLevel(const std::filesystem::path& devicePath, const std::filesystem::path& sysfs) {
    const std::filesystem::path node = devicePath.filename();
    if (node.empty()) return std::nullopt;
    // An event node's device is the input device; the power supply hangs under that one's parent, the HID
    // device. A hidraw node's device is the HID device itself.
    if (auto level = capacityIn(sysfs / "class/input" / node / "device/device/power_supply")) return level;
    return capacityIn(sysfs / "class/hidraw" / node / "device/power_supply");
}

}  // namespace tolvane::app::platform::sdl
