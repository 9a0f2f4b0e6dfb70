#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/platform/windows/WindowService.h"
#include "app/platform/windows/X11WindowList.h"

namespace tolvane::app::platform {

// The window service of an X11 desktop (also XWayland): windows from the window manager's EWMH stacking list,
// owners from the X-Resource extension, window requests as EWMH client messages, screens and modes from RandR. The
// window list, polled all run long, keeps one connection (opened again after an error), the owners of the windows
// it has seen and the last list, which it hands out again until the server reports a change; every other call
// opens its own connection. Any thread may call.
class X11WindowService final : public WindowService {
public:
    // `displayName` such as ":3"; empty means the DISPLAY of the environment at each call.
    explicit X11WindowService(std::string displayName = {});

    std::vector<WindowRecord> windowsFrontToBack() override;
    bool activate(const WindowRecord& window) override;
    std::vector<ScreenRecord> screens() override;
    bool moveWindow(std::uint64_t window, int x, int y) override;
    bool restackBelow(std::uint64_t window, std::uint64_t sibling) override;
    bool iconify(std::uint64_t window) override;
    bool requestClose(std::uint64_t window) override;
    bool requestFullScreen(std::uint64_t window) override;
    bool hasFullScreenState(std::uint64_t window) override;
    bool makeSticky(std::uint64_t window) override;
    std::vector<DisplayModeRecord> displayModes(const std::string& screenName) override;
    std::optional<DisplayModeRecord> currentDisplayMode(const std::string& screenName) override;
    bool switchDisplayMode(const std::string& screenName, std::uint32_t modeID) override;

private:
    // The window list's connection, what it knows of the windows' owners and the last list while nothing
    // changed, one caller at a time.
    struct Listing {
        std::mutex lock;
        std::unique_ptr<x11::Connection> connection;
        x11::WindowOwners owners;
        std::optional<std::vector<WindowRecord>> windows;
    };

    std::string displayName_;
    std::unique_ptr<Listing> listing_ = std::make_unique<Listing>();
};

}  // namespace tolvane::app::platform
