/*
 * Opens an X connection, finds its default screen and interns the EWMH atoms, in that order. A
 * step that fails returns early with usable_ still false, and the destructor releases what was
 * acquired.
 */
#include "app/platform/windows/X11Connection.h"

namespace tolvane::app::platform::x11 {

Connection::Connection(const std::string& displayName) {
    connection_ = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screenNumber_);
    if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) return;

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int index = 0; screens.rem > 0; ++index, xcb_screen_next(&screens)) {
        if (index == screenNumber_) {
            screen_ = screens.data;
            break;
        }
    }
    if (screen_ == nullptr) return;

    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
    if (cookies == nullptr) return;
    ewmhReady_ = xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr) != 0;
    usable_ = ewmhReady_;
}

Connection::~Connection() {
    if (ewmhReady_) xcb_ewmh_connection_wipe(&ewmh_);
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

// The server handles one client's requests in order, so the reply to this small query arrives
// after the earlier requests are done. The reply's content is not used.
void Connection::sync() {
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace tolvane::app::platform::x11
