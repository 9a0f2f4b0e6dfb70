/*
 * Creates one X11WindowService on the first call and returns that same shared instance from later
 * calls.
 */
#include "app/platform/windows/SystemWindowService.h"

#include "app/platform/windows/X11WindowService.h"

namespace tolvane::app::platform {

std::shared_ptr<WindowService> systemWindowService() {
    static const std::shared_ptr<WindowService> service = std::make_shared<X11WindowService>();
    return service;
}

}  // namespace tolvane::app::platform
