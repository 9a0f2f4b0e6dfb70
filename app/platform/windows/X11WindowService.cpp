#include "app/platform/windows/X11WindowService.h"

#include "app/platform/windows/ProcessOwner.h"
#include "app/platform/windows/X11ScreenList.h"
#include "app/platform/windows/X11WindowList.h"

namespace tolvane::app::platform {

X11WindowService::X11WindowService(std::string displayName) : displayName_(std::move(displayName)) {}

std::vector<WindowRecord> X11WindowService::windowsFrontToBack() {
    x11::Connection connection(displayName_);
    if (!connection.usable()) return {};
    return x11::listWindows(connection);
}

bool X11WindowService::activate(const WindowRecord& window) {
    // A window left behind by an ended process (or one we cannot tie to a process) is not brought forward.
    if (!processIsRunning(window.pid)) return false;
    x11::Connection connection(displayName_);
    if (!connection.usable()) return false;
    return x11::activateWindow(connection, static_cast<xcb_window_t>(window.id));
}

std::vector<ScreenRecord> X11WindowService::screens() {
    x11::Connection connection(displayName_);
    if (!connection.usable()) return {};
    return x11::listScreens(connection);
}

}  // namespace tolvane::app::platform
