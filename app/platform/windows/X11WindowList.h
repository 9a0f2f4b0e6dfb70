#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/platform/windows/WindowService.h"
#include "app/platform/windows/X11Connection.h"

namespace tolvane::app::platform::x11 {

// Who owns a window: the process the server names, and that process's executable name. A window keeps its
// owner for life, so it is asked for once.
struct WindowOwner {
    std::int32_t pid = 0;
    std::string name;
};

// The owners of the windows seen so far on one connection, by window.
using WindowOwners = std::unordered_map<xcb_window_t, WindowOwner>;

// The viewable top-level client windows, front-most first. Owners of windows in `owners` are taken from
// there; new windows' owners are asked for and added, and windows that are gone are forgotten. From then on the
// server reports to this connection every change to what was read (see desktopChanged).
std::vector<WindowRecord> listWindows(Connection& connection, WindowOwners& owners);

// Whether the server has reported a change to what listWindows read on this connection since it last looked: a
// window made, ended, shown, hidden, moved, resized, restacked or reparented, or a new title, class, type,
// claimed owner or stacking list. Takes the reports already sent without asking the server anything.
bool desktopChanged(Connection& connection);

// Raises and focuses a window through the window manager (_NET_ACTIVE_WINDOW), or directly when no
// EWMH window manager runs. False when the window no longer exists.
bool activateWindow(Connection& connection, xcb_window_t window);

}  // namespace tolvane::app::platform::x11
