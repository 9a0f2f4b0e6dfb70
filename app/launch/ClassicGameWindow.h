#pragma once

#include <QString>

#include "app/cinema/GameFullScreenController.h"

namespace tolvane::app::launch {

// A classic 32-bit program runs in a Wine virtual desktop: when the automatic cinema mode is on, its window is
// awaited under the executable's name, the title and the desktop's name, and put into the cinema mode when it
// shows up. True when the wait was set up.
bool awaitClassicGameWindow(cinema::GameFullScreenController& fullScreen, const QString& executableName,
                            const QString& title);

}  // namespace tolvane::app::launch
