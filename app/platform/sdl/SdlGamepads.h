#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/platform/sdl/GamepadReading.h"

struct _SDL_GameController;

namespace tolvane::app::platform::sdl {

class SdlSubsystem;

// The game controllers SDL sees, of which only the first in SDL's order counts. Device arrivals and
// departures come in as SDL events; the owner pumps them on its own thread (the GUI thread) and re-reads
// the list when pump() says something changed.
class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Handles SDL's queued events; true when a controller was connected or disconnected.
    bool pump();
    bool anyConnected() const;
    // The first controller's name: SDL's name for it, else the name of its controller type. None without
    // a controller.
    std::optional<std::string> firstName();
    // One sample of the first controller; all at rest when none is connected or it is not a game
    // controller SDL can map.
    GamepadReading readFirst();

private:
    _SDL_GameController* firstController();

    std::unique_ptr<SdlSubsystem> controllers_;
    _SDL_GameController* open_ = nullptr;
    int openInstance_ = -1;
};

}  // namespace tolvane::app::platform::sdl
