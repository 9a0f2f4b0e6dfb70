#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::app::platform {

// A rectangle in desktop coordinates: origin at the top left of the whole desktop (all screens together),
// x growing right and y growing down, in pixels.
struct DesktopRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const DesktopRect&) const = default;
};

// One top-level window of the desktop.
struct WindowRecord {
    std::uint64_t id = 0;         // the window system's handle, handed back to activate()
    std::int32_t pid = 0;         // owning process; 0 when it cannot be told
    std::string ownerName;        // executable name of the owning process ("game.exe", "xterm"); may be empty
    std::string title;            // empty when the window has none
    std::string wmClassInstance;  // first part of WM_CLASS (for Wine: the exe name in lower case)
    std::string wmClass;          // second part of WM_CLASS (for Wine: "Wine")
    DesktopRect bounds;           // the window's client area

    bool operator==(const WindowRecord&) const = default;
};

// One screen (monitor) of the desktop.
struct ScreenRecord {
    std::string name;      // output name such as "HDMI-1"; may be empty
    DesktopRect geometry;  // where the screen lies on the desktop
    int pixelWidth = 0;    // the current mode's size in device pixels
    int pixelHeight = 0;
    double refreshRateHz = 0;  // the current mode's refresh rate; 0 when unknown
    double scaleFactor = 1;    // device pixels per desktop unit
    bool primary = false;

    bool operator==(const ScreenRecord&) const = default;
};

// One display mode a screen's output can show.
struct DisplayModeRecord {
    std::uint32_t id = 0;  // the window system's handle, handed back to switchDisplayMode()
    int width = 0;         // in pixels
    int height = 0;
    double refreshRateHz = 0;  // 0 when unknown

    bool operator==(const DisplayModeRecord&) const = default;
};

// The one service through which the application reads, raises, places and closes other programs' windows and
// learns and switches the screens. Implementations hold no state between calls and may be called from any
// thread. A window system that cannot be reached is no error: it has no windows and no screens.
class WindowService {
public:
    virtual ~WindowService() = default;

    // The visible top-level windows, front-most first. Desktop backgrounds and docks/panels are left out.
    virtual std::vector<WindowRecord> windowsFrontToBack() = 0;

    // Brings the window to the front and gives it the focus. False when the window no longer exists, its
    // owning process has ended, or no window system is reachable.
    virtual bool activate(const WindowRecord& window) = 0;

    // The screens in the window system's order; the primary one is flagged (when none is, the first counts).
    virtual std::vector<ScreenRecord> screens() = 0;

    // Moves the window so that its client area's top-left corner lies at the desktop point. False when the
    // window is gone or no window system is reachable.
    virtual bool moveWindow(std::uint64_t window, int x, int y) = 0;

    // Stacks `window` directly below `sibling` (both top-level windows).
    virtual bool restackBelow(std::uint64_t window, std::uint64_t sibling) = 0;

    // Asks the window manager to minimise the window.
    virtual bool iconify(std::uint64_t window) = 0;

    // Asks the window's program to close it, as the window's own close button would.
    virtual bool requestClose(std::uint64_t window) = 0;

    // Asks the window manager to show the window full screen; hasFullScreenState() reads back whether it did.
    virtual bool requestFullScreen(std::uint64_t window) = 0;
    virtual bool hasFullScreenState(std::uint64_t window) = 0;

    // Keeps one of our own windows on every virtual desktop and out of the task bar and window cycling.
    virtual bool makeSticky(std::uint64_t window) = 0;

    // The modes of a screen's output (by ScreenRecord::name), the mode it shows now, and switching it.
    virtual std::vector<DisplayModeRecord> displayModes(const std::string& screenName) = 0;
    virtual std::optional<DisplayModeRecord> currentDisplayMode(const std::string& screenName) = 0;
    virtual bool switchDisplayMode(const std::string& screenName, std::uint32_t modeID) = 0;
};

}  // namespace tolvane::app::platform
