#pragma once

#include "app/platform/windows/X11Connection.h"

// Requests to the window manager about one top-level window, sent as a pager or task bar would send them
// (EWMH/ICCCM client messages to the root window), so window managers honour them.
namespace tolvane::app::platform::x11 {

bool windowExists(Connection& connection, xcb_window_t window);
bool moveWindow(Connection& connection, xcb_window_t window, int x, int y);
bool restackBelow(Connection& connection, xcb_window_t window, xcb_window_t sibling);
bool iconifyWindow(Connection& connection, xcb_window_t window);
bool requestClose(Connection& connection, xcb_window_t window);
bool requestFullScreen(Connection& connection, xcb_window_t window);
bool hasFullScreenState(Connection& connection, xcb_window_t window);
bool makeSticky(Connection& connection, xcb_window_t window);

}  // namespace tolvane::app::platform::x11
