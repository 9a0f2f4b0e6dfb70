/*
 * Samples the first device in SDL's order and names it. firstController() keeps that device open
 * between calls and reopens when another takes its place; firstName() and readFirst() both go
 * through it. pump() empties SDL's event queue and only tells whether the set of devices changed,
 * so the handle is checked on use and not on the event. All of it rests on the subsystem taken in
 * the constructor; without one there is no device.
 */
#include "app/platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include "app/platform/sdl/SdlSubsystem.h"

namespace tolvane::app::platform::sdl {
namespace {

const char* controllerTypeName(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360: return "Xbox 360 Controller";
    case SDL_CONTROLLER_TYPE_XBOXONE: return "Xbox One Controller";
    case SDL_CONTROLLER_TYPE_PS3: return "PS3 Controller";
    case SDL_CONTROLLER_TYPE_PS4: return "PS4 Controller";
    case SDL_CONTROLLER_TYPE_PS5: return "DualSense Wireless Controller";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return "Nintendo Switch Pro Controller";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return "Joy-Con";
    case SDL_CONTROLLER_TYPE_AMAZON_LUNA: return "Amazon Luna Controller";
    case SDL_CONTROLLER_TYPE_GOOGLE_STADIA: return "Stadia Controller";
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD: return "NVIDIA SHIELD Controller";
    case SDL_CONTROLLER_TYPE_VIRTUAL: return "Virtual Controller";
    default: return "Game Controller";
    }
}

// Sticks and triggers from SDL's signed 16-bit range; SDL's y grows downwards, the reading's upwards.
float axis(SDL_GameController* controller, SDL_GameControllerAxis which) {
    // 32767 gives 1.0 and a released trigger 0.0. The negative side reaches one step further:
    // -32768 gives about -1.00003.
    return static_cast<float>(SDL_GameControllerGetAxis(controller, which)) / 32767.0F;
}

bool pressed(SDL_GameController* controller, SDL_GameControllerButton which) {
    return SDL_GameControllerGetButton(controller, which) != 0;
}

}  // namespace

SdlGamepads::SdlGamepads() : controllers_(SdlSubsystem::acquire(SDL_INIT_GAMECONTROLLER)) {}

SdlGamepads::~SdlGamepads() {
    // The handle must be closed while SDL still runs, so before controllers_ is released after
    // this body.
    if (open_ != nullptr) SDL_GameControllerClose(open_);
}

bool SdlGamepads::pump() {
    if (!controllers_) return false;
    bool changed = false;
    SDL_PumpEvents();
    SDL_Event event;
    // Polls until the queue is empty, so several arrivals give a single true. Events of other
    // types are taken out and dropped. Event watches, such as the one in SdlControllers, have run
    // by then, because SDL calls them as an event is queued.
    while (SDL_PollEvent(&event) == 1) {
        switch (event.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: changed = true; break;
        default: break;
        }
    }
    return changed;
}

// Counts every joystick, also one that SDL cannot map as a game controller. This can therefore be
// true while firstController() returns null.
bool SdlGamepads::anyConnected() const { return controllers_ && SDL_NumJoysticks() > 0; }

// Returns the open handle for device 0, or null when there is no device or SDL cannot map or open
// it. The handle stays owned by this object, so callers must not close it, and a later call may
// replace it.
SDL_GameController* SdlGamepads::firstController() {
    if (!controllers_ || SDL_NumJoysticks() <= 0) {
        if (open_ != nullptr) SDL_GameControllerClose(open_);
        open_ = nullptr;
        openInstance_ = -1;
        return nullptr;
    }
    // Index 0 passes to another device when the first one leaves, but an instance id is never
    // reused. If the open pad has id 0 and index 0 now reports id 1, the old handle is closed and
    // the new device opened.
    const int instance = SDL_JoystickGetDeviceInstanceID(0);
    if (open_ != nullptr && instance == openInstance_ && SDL_GameControllerGetAttached(open_)) return open_;
    if (open_ != nullptr) SDL_GameControllerClose(open_);
    open_ = SDL_IsGameController(0) ? SDL_GameControllerOpen(0) : nullptr;
    openInstance_ = open_ != nullptr ? instance : -1;
    return open_;
}

std::optional<std::string> SdlGamepads::firstName() {
    if (!anyConnected()) return std::nullopt;
    if (SDL_GameController* controller = firstController()) {
        if (const char* name = SDL_GameControllerName(controller); name != nullptr && *name != '\0') return name;
        return controllerTypeName(SDL_GameControllerGetType(controller));
    }
    // Reached when device 0 is present but not open as a game controller; these queries need only
    // its index.
    if (const char* name = SDL_JoystickNameForIndex(0); name != nullptr && *name != '\0') return name;
    return controllerTypeName(SDL_GameControllerTypeForIndex(0));
}

GamepadReading SdlGamepads::readFirst() {
    SDL_GameController* c = firstController();
    if (c == nullptr) return {};
    // Refreshes the state of open controllers, so the sample is current even if pump() has not run
    // lately.
    SDL_GameControllerUpdate();
    GamepadReading r;
    r.dpadUp = pressed(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    r.dpadDown = pressed(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    r.dpadLeft = pressed(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    r.dpadRight = pressed(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // On an Xbox-style pad A is the bottom button, B the right, X the left and Y the top.
    r.crossSouth = pressed(c, SDL_CONTROLLER_BUTTON_A);
    r.circleEast = pressed(c, SDL_CONTROLLER_BUTTON_B);
    r.squareWest = pressed(c, SDL_CONTROLLER_BUTTON_X);
    r.triangleNorth = pressed(c, SDL_CONTROLLER_BUTTON_Y);
    r.shareOptions = pressed(c, SDL_CONTROLLER_BUTTON_BACK);
    r.menuStart = pressed(c, SDL_CONTROLLER_BUTTON_START);
    r.l1 = pressed(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    r.r1 = pressed(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    r.l2Value = axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    r.r2Value = axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    r.l3 = pressed(c, SDL_CONTROLLER_BUTTON_LEFTSTICK);
    r.r3 = pressed(c, SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    r.leftStickX = axis(c, SDL_CONTROLLER_AXIS_LEFTX);
    // Pushed fully up, the raw -32767 becomes -1.0 in axis() and 1.0 here.
    r.leftStickY = -axis(c, SDL_CONTROLLER_AXIS_LEFTY);
    r.rightStickX = axis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    r.rightStickY = -axis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    return r;
}

}  // namespace tolvane::app::platform::sdl
