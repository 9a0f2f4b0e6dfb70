/*
 * Hands window, screen and display-mode calls to the x11 functions on a usable Connection. Listing
 * works on shared state under a lock: queued server reports are drained, a broken connection is
 * replaced, and the list is read anew only if none is left. The other calls build a Connection
 * that ends with them, so they need not wait for a listing. Without a usable connection the answer
 * is false or empty.
 */
#include "app/platform/windows/X11WindowService.h"

#include "app/platform/windows/ProcessOwner.h"
#include "app/platform/windows/X11DisplayModes.h"
#include "app/platform/windows/X11ScreenList.h"
#include "app/platform/windows/X11WindowActions.h"
#include "app/platform/windows/X11WindowList.h"

namespace tolvane::app::platform {
namespace {

// Runs one request on a connection of its own; `unreachable` when no X server answers.
template <typename Result, typename Action>
Result withConnection(const std::string& displayName, Result unreachable, Action action) {
    // The connection ends when this returns, so an action must hand back values and no pointer
    // into it.
    x11::Connection connection(displayName);
    if (!connection.usable()) return unreachable;
    return action(connection);
}

// Keeps the low 32 bits, so 0x100000005 would become window 5.
xcb_window_t xWindow(std::uint64_t id) { return static_cast<xcb_window_t>(id); }

}  // namespace

X11WindowService::X11WindowService(std::string displayName) : displayName_(std::move(displayName)) {}

std::vector<WindowRecord> X11WindowService::windowsFrontToBack() {
    Listing& listing = *listing_;
    const std::lock_guard lock(listing.lock);
    // Polling comes before the error check because the poll's read can be what notices a closed
    // socket; the other way round, the old list would be handed out once more.
    if (listing.connection && x11::desktopChanged(*listing.connection)) listing.windows.reset();
    if (listing.connection && xcb_connection_has_error(listing.connection->raw()) != 0) listing.connection.reset();
    if (!listing.connection) {
        // Another connection may be another server: what was known of the old one's windows is dropped.
        listing.owners.clear();
        listing.windows.reset();
        auto connection = std::make_unique<x11::Connection>(displayName_);
        if (!connection->usable()) return {};
        listing.connection = std::move(connection);
    }
    // An empty result is kept too, as the optional then holds a list. Changes made during the read
    // stay queued for the next call's poll.
    if (!listing.windows) listing.windows = x11::listWindows(*listing.connection, listing.owners);
    return *listing.windows;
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

bool X11WindowService::moveWindow(std::uint64_t window, int x, int y) {
    // True means that the window existed and the request was sent; the window manager may still
    // place it elsewhere.
    return withConnection(displayName_, false, [&](auto& c) { return x11::moveWindow(c, xWindow(window), x, y); });
}

bool X11WindowService::restackBelow(std::uint64_t window, std::uint64_t sibling) {
    return withConnection(displayName_, false,
                          [&](auto& c) { return x11::restackBelow(c, xWindow(window), xWindow(sibling)); });
}

bool X11WindowService::iconify(std::uint64_t window) {
    return withConnection(displayName_, false, [&](auto& c) { return x11::iconifyWindow(c, xWindow(window)); });
}

bool X11WindowService::requestClose(std::uint64_t window) {
    return withConnection(displayName_, false, [&](auto& c) { return x11::requestClose(c, xWindow(window)); });
}

bool X11WindowService::requestFullScreen(std::uint64_t window) {
    return withConnection(displayName_, false, [&](auto& c) { return x11::requestFullScreen(c, xWindow(window)); });
}

bool X11WindowService::hasFullScreenState(std::uint64_t window) {
    // False also stands for a window that is gone or a server that cannot be reached, so it does
    // not prove that the window left full screen.
    return withConnection(displayName_, false, [&](auto& c) { return x11::hasFullScreenState(c, xWindow(window)); });
}

bool X11WindowService::makeSticky(std::uint64_t window) {
    return withConnection(displayName_, false, [&](auto& c) { return x11::makeSticky(c, xWindow(window)); });
}

std::vector<DisplayModeRecord> X11WindowService::displayModes(const std::string& screenName) {
    return withConnection(displayName_, std::vector<DisplayModeRecord>{},
                          [&](auto& c) { return x11::outputModes(c, screenName); });
}

std::optional<DisplayModeRecord> X11WindowService::currentDisplayMode(const std::string& screenName) {
    // The empty optional is spelled out because Result is deduced from it; std::nullopt alone
    // would deduce the wrong type.
    return withConnection(displayName_, std::optional<DisplayModeRecord>{},
                          [&](auto& c) { return x11::currentOutputMode(c, screenName); });
}

bool X11WindowService::switchDisplayMode(const std::string& screenName, std::uint32_t modeID) {
    return withConnection(displayName_, false, [&](auto& c) { return x11::switchOutputMode(c, screenName, modeID); });
}

}  // namespace tolvane::app::platform
