#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/platform/sdl/SdlSubsystem.h"

// A game pad that SDL reports as connected without any hardware: a virtual joystick with a controller's vendor
// and product ids (none by default), attached while the object lives, whose sticks, triggers and buttons a test
// moves.
namespace tolvane::testing {

class SdlVirtualPad {
public:
    explicit SdlVirtualPad(const char* name, Uint16 vendor = 0, Uint16 product = 0)
        : sdl_(app::platform::sdl::SdlSubsystem::acquire(SDL_INIT_GAMECONTROLLER)) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        instance_ = SDL_JoystickGetDeviceInstanceID(index);
        joystick_ = SDL_JoystickOpen(index);
    }
    ~SdlVirtualPad() { detach(); }
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    bool attached() const { return instance_ >= 0 && joystick_ != nullptr; }
    void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, which, value); }
    void button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, which, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void detach() {
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        if (instance_ < 0) return;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == instance_) SDL_JoystickDetachVirtual(index);
        }
        instance_ = -1;
    }

private:
    std::unique_ptr<app::platform::sdl::SdlSubsystem> sdl_;
    SDL_JoystickID instance_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// A DualSense's ids.
inline constexpr Uint16 kSonyVendor = 0x054C;
inline constexpr Uint16 kDualSenseProduct = 0x0CE6;

}  // namespace tolvane::testing
