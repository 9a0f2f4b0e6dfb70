#include "app/platform/windows/X11WindowActions.h"

#include <cstring>

#include <algorithm>

namespace tolvane::app::platform::x11 {
namespace {

// ICCCM: a client asks for its window to be iconified with WM_CHANGE_STATE, IconicState.
constexpr std::uint32_t kIconicState = 3;
// EWMH source indication of a pager: window managers apply these requests without focus-stealing checks.
constexpr auto kPager = XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER;

xcb_atom_t internAtom(Connection& connection, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection.raw(), xcb_intern_atom(connection.raw(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : XCB_NONE;
}

void sendToRoot(Connection& connection, xcb_window_t window, xcb_atom_t type, std::uint32_t d0) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = d0;
    xcb_send_event(connection.raw(), 0, connection.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

bool stateHolds(Connection& connection, xcb_window_t window, xcb_atom_t state) {
    xcb_ewmh_get_atoms_reply_t states;
    if (xcb_ewmh_get_wm_state_reply(connection.ewmh(), xcb_ewmh_get_wm_state(connection.ewmh(), window), &states,
                                    nullptr) == 0) {
        return false;
    }
    const bool holds =
        std::find(states.atoms, states.atoms + states.atoms_len, state) != states.atoms + states.atoms_len;
    xcb_ewmh_get_atoms_reply_wipe(&states);
    return holds;
}

}  // namespace

bool windowExists(Connection& connection, xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection.raw(), xcb_get_window_attributes(connection.raw(), window), nullptr));
    return attributes != nullptr;
}

bool moveWindow(Connection& connection, xcb_window_t window, int x, int y) {
    if (!windowExists(connection, window)) return false;
    // North-west gravity places the outer corner of the window manager's frame; the frame's extents say
    // how far the client area lies inside it. Without a frame (none drawn, no window manager) they are 0.
    xcb_ewmh_get_extents_reply_t extents{};
    if (xcb_ewmh_get_frame_extents_reply(connection.ewmh(), xcb_ewmh_get_frame_extents(connection.ewmh(), window),
                                         &extents, nullptr) == 0) {
        extents = {};
    }
    const auto flags = static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(XCB_EWMH_MOVERESIZE_WINDOW_X |
                                                                           XCB_EWMH_MOVERESIZE_WINDOW_Y);
    xcb_ewmh_request_moveresize_window(connection.ewmh(), connection.screenNumber(), window, XCB_GRAVITY_NORTH_WEST,
                                       kPager, flags, static_cast<std::uint32_t>(x - static_cast<int>(extents.left)),
                                       static_cast<std::uint32_t>(y - static_cast<int>(extents.top)), 0, 0);
    connection.sync();
    return true;
}

bool restackBelow(Connection& connection, xcb_window_t window, xcb_window_t sibling) {
    if (!windowExists(connection, window) || !windowExists(connection, sibling)) return false;
    // Not every window manager honours the sibling of a restack request (openbox only raises or lowers), so
    // the window is raised to the top of its layer and the sibling raised above it: directly below it then.
    xcb_ewmh_request_restack_window(connection.ewmh(), connection.screenNumber(), window, XCB_NONE,
                                    XCB_STACK_MODE_ABOVE);
    xcb_ewmh_request_restack_window(connection.ewmh(), connection.screenNumber(), sibling, XCB_NONE,
                                    XCB_STACK_MODE_ABOVE);
    connection.sync();
    return true;
}

bool iconifyWindow(Connection& connection, xcb_window_t window) {
    if (!windowExists(connection, window)) return false;
    const xcb_atom_t changeState = internAtom(connection, "WM_CHANGE_STATE");
    if (changeState == XCB_NONE) return false;
    sendToRoot(connection, window, changeState, kIconicState);
    connection.sync();
    return true;
}

bool requestClose(Connection& connection, xcb_window_t window) {
    if (!windowExists(connection, window)) return false;
    xcb_ewmh_request_close_window(connection.ewmh(), connection.screenNumber(), window, XCB_CURRENT_TIME, kPager);
    connection.sync();
    return true;
}

bool requestFullScreen(Connection& connection, xcb_window_t window) {
    if (!windowExists(connection, window)) return false;
    xcb_ewmh_request_change_wm_state(connection.ewmh(), connection.screenNumber(), window, XCB_EWMH_WM_STATE_ADD,
                                     connection.ewmh()->_NET_WM_STATE_FULLSCREEN, XCB_NONE, kPager);
    connection.sync();
    return true;
}

bool hasFullScreenState(Connection& connection, xcb_window_t window) {
    return stateHolds(connection, window, connection.ewmh()->_NET_WM_STATE_FULLSCREEN);
}

bool makeSticky(Connection& connection, xcb_window_t window) {
    if (!windowExists(connection, window)) return false;
    xcb_ewmh_connection_t* ewmh = connection.ewmh();
    constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
    // Before the window is mapped the window manager reads the properties; afterwards it takes requests.
    // Window managers without the sticky state (openbox) keep a window on every desktop by its desktop
    // number alone.
    const xcb_atom_t states[] = {ewmh->_NET_WM_STATE_STICKY, ewmh->_NET_WM_STATE_SKIP_TASKBAR,
                                 ewmh->_NET_WM_STATE_SKIP_PAGER};
    xcb_ewmh_set_wm_state(ewmh, window, 3, const_cast<xcb_atom_t*>(states));
    xcb_ewmh_set_wm_desktop(ewmh, window, kAllDesktops);
    for (const xcb_atom_t state : states) {
        xcb_ewmh_request_change_wm_state(ewmh, connection.screenNumber(), window, XCB_EWMH_WM_STATE_ADD, state,
                                         XCB_NONE, kPager);
    }
    xcb_ewmh_request_change_wm_desktop(ewmh, connection.screenNumber(), window, kAllDesktops, kPager);
    connection.sync();
    return true;
}

}  // namespace tolvane::app::platform::x11
