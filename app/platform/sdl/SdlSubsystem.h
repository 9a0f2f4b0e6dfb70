#pragma once

#include <cstdint>
#include <memory>

namespace tolvane::app::platform::sdl {

// The process's one holder of SDL. Every user (emulation sound and pads, later the browser and the
// controller monitor) takes a subsystem here instead of initialising SDL itself; SDL is shut down when the
// last one is released, so no user pulls it from under another.
class SdlSubsystem {
public:
    // Starts the SDL subsystems in `flags` (SDL_INIT_*); null when SDL refuses them.
    static std::unique_ptr<SdlSubsystem> acquire(std::uint32_t flags);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

private:
    explicit SdlSubsystem(std::uint32_t flags) : flags_(flags) {}
    std::uint32_t flags_;
};

}  // namespace tolvane::app::platform::sdl
