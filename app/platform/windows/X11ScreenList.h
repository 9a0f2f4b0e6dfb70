#pragma once

#include <vector>

#include "app/platform/windows/WindowService.h"
#include "app/platform/windows/X11Connection.h"

namespace tolvane::app::platform::x11 {

// The monitors RandR reports (active ones, in the server's order) with the size and refresh rate of the mode
// their first output shows. Without RandR the whole root window is one screen of unknown refresh rate.
std::vector<ScreenRecord> listScreens(Connection& connection);

}  // namespace tolvane::app::platform::x11
