#pragma once

#include <memory>

#include "app/platform/windows/WindowService.h"

namespace tolvane::app::platform {

// The window service of the desktop session this process runs in (X11 here; XWayland counts as X11).
std::shared_ptr<WindowService> systemWindowService();

}  // namespace tolvane::app::platform
