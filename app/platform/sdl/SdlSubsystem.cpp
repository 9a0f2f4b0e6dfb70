#include "app/platform/sdl/SdlSubsystem.h"

#include <SDL.h>

#include <mutex>

namespace tolvane::app::platform::sdl {
namespace {

std::mutex& sdlMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::unique_ptr<SdlSubsystem> SdlSubsystem::acquire(std::uint32_t flags) {
    std::lock_guard lock(sdlMutex());
    // The application handles its own signals, and controllers keep reporting while another window has
    // the focus (SDL owns no window here).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(flags) != 0) return nullptr;
    return std::unique_ptr<SdlSubsystem>(new SdlSubsystem(flags));
}

SdlSubsystem::~SdlSubsystem() {
    std::lock_guard lock(sdlMutex());
    SDL_QuitSubSystem(flags_);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace tolvane::app::platform::sdl
