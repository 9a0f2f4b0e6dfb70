#pragma once

#include <SDL.h>

#include <string>

#include "app/platform/sdl/SdlSubsystem.h"

// A game pad that SDL reports as connected without any hardware: a virtual joystick with a controller's vendor
// and product ids, attached while the object lives.
namespace tolvane::testing {

class SdlVirtualPad {
public:
    SdlVirtualPad(const char* name, Uint16 vendor, Uint16 product)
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
        if (index >= 0) instance_ = SDL_JoystickGetDeviceInstanceID(index);
    }
    ~SdlVirtualPad() { detach(); }
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    bool attached() const { return instance_ >= 0; }
    void detach() {
        if (instance_ < 0) return;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == instance_) SDL_JoystickDetachVirtual(index);
        }
        instance_ = -1;
    }

private:
    std::unique_ptr<app::platform::sdl::SdlSubsystem> sdl_;
    SDL_JoystickID instance_ = -1;
};

// A DualSense's ids.
inline constexpr Uint16 kSonyVendor = 0x054C;
inline constexpr Uint16 kDualSenseProduct = 0x0CE6;

}  // namespace tolvane::testing
