#pragma once

#include <string>

#include "app/platform/windows/WindowService.h"

namespace tolvane::app::platform {

// The window service of an X11 desktop (also XWayland): windows from the window manager's EWMH stacking list,
// owners from the X-Resource extension, screens from RandR. Each call opens its own connection.
class X11WindowService final : public WindowService {
public:
    // `displayName` such as ":3"; empty means the DISPLAY of the environment at each call.
    explicit X11WindowService(std::string displayName = {});

    std::vector<WindowRecord> windowsFrontToBack() override;
    bool activate(const WindowRecord& window) override;
    std::vector<ScreenRecord> screens() override;

private:
    std::string displayName_;
};

}  // namespace tolvane::app::platform
