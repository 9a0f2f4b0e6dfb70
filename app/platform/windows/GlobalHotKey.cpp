/*
 * Takes Ctrl+Alt+S through passive key grabs on the root window of a private xcb connection.
 * grabCtrlAltS() connects, finds the screen's root and the keycode, and grabs four modifier
 * variants before an object exists. The constructor then watches the connection's socket, and
 * readEvents() turns key presses into the pressed() signal. Grab owns the connection, so an early
 * return and normal destruction clean up the same way.
 */
#include "app/platform/windows/GlobalHotKey.h"

#include <xcb/xcb.h>
#include <QSocketNotifier>

#include <array>
#include <vector>

#include "app/platform/windows/X11Connection.h"

namespace tolvane::app::platform {
namespace {

constexpr xcb_keysym_t kKeysymS = 0x73;  // XK_s
// The combination with every state of the lock keys: CapsLock is Lock, NumLock is Mod2 on every usual layout.
constexpr std::array<std::uint16_t, 4> kLockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                        XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// A passive grab matches the modifier state exactly, so one grab would fail with a lock key on.
// Control is 4 and Mod1 is 8, giving 12; with Lock (2) and Mod2 (16) the grabbed masks are 12, 14,
// 28 and 30.
constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// The reply is a flat table with keysyms_per_keycode entries for each keycode, so integer division
// turns an index into a keycode. With min_keycode 8 and 7 entries per key, index 217 gives 8 + 31
// = 39. Returns 0 when nothing matches, which is no valid keycode.
xcb_keycode_t keycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    x11::Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int index = 0; index < length; ++index) {
        if (keysyms[index] == keysym) {
            return static_cast<xcb_keycode_t>(setup->min_keycode + index / mapping->keysyms_per_keycode);
        }
    }
    return 0;
}

}  // namespace

struct GlobalHotKey::Grab {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_keycode_t keycode = 0;
    std::vector<std::uint16_t> held;

    // Flushing sends the buffered ungrab requests before the connection closes.
    ~Grab() {
        if (connection == nullptr) return;
        for (const std::uint16_t modifiers : held) xcb_ungrab_key(connection, keycode, root, modifiers);
        xcb_flush(connection);
        xcb_disconnect(connection);
    }
};

std::unique_ptr<GlobalHotKey> GlobalHotKey::grabCtrlAltS(const std::string& displayName) {
    auto grab = std::make_unique<Grab>();
    int screenNumber = 0;
    grab->connection = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screenNumber);
    // xcb_connect() returns an object even on failure, and that object still needs
    // xcb_disconnect(), which Grab's destructor does.
    if (xcb_connection_has_error(grab->connection) != 0) return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(grab->connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    if (screens.rem == 0) return nullptr;
    grab->root = screens.data->root;
    grab->keycode = keycodeOf(grab->connection, kKeysymS);
    if (grab->keycode == 0) return nullptr;

    for (const std::uint16_t lock : kLockVariants) {
        const std::uint16_t modifiers = kCtrlAlt | lock;
        x11::Reply<xcb_generic_error_t> error(xcb_request_check(
            grab->connection, xcb_grab_key_checked(grab->connection, 1, grab->root, modifiers, grab->keycode,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        // BadAccess: another program holds the combination. We then hold none of it (the destructor lets
        // go of the variants already taken) and there is simply no hot key.
        if (error) return nullptr;
        grab->held.push_back(modifiers);
    }
    return std::unique_ptr<GlobalHotKey>(new GlobalHotKey(std::move(grab)));
}

GlobalHotKey::GlobalHotKey(std::unique_ptr<Grab> grab) : grab_(std::move(grab)) {
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(grab_->connection), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &GlobalHotKey::readEvents);
}

GlobalHotKey::~GlobalHotKey() = default;

void GlobalHotKey::readEvents() {
    bool hit = false;
    // Drains the queue, because xcb may have read several events at once and the notifier does not
    // fire for those already in memory. Several presses in one pass give one signal.
    while (x11::Reply<xcb_generic_event_t> event{xcb_poll_for_event(grab_->connection)}) {
        // The mask removes the bit that marks events sent by other clients. Key releases, which a
        // grab also delivers, are skipped here.
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS) continue;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        if (press->detail == grab_->keycode) hit = true;
    }
    // A closed socket stays readable, so the notifier would otherwise fire again and again.
    if (xcb_connection_has_error(grab_->connection) != 0) notifier_->setEnabled(false);
    if (hit) emit pressed();
}

}  // namespace tolvane::app::platform
