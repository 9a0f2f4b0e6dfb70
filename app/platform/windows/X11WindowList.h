#pragma once

#include <vector>

#include "app/platform/windows/WindowService.h"
#include "app/platform/windows/X11Connection.h"

namespace tolvane::app::platform::x11 {

// The viewable top-level client windows, front-most first.
std::vector<WindowRecord> listWindows(Connection& connection);

// Raises and focuses a window through the window manager (_NET_ACTIVE_WINDOW), or directly when no
// EWMH window manager runs. False when the window no longer exists.
bool activateWindow(Connection& connection, xcb_window_t window);

}  // namespace tolvane::app::platform::x11
