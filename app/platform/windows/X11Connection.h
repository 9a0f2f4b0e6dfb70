#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tolvane::app::platform::x11 {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// An xcb reply, freed with free() as xcb asks.
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// One connection to an X server with the EWMH atoms interned. Used by one thread at a time.
class Connection {
public:
    // `displayName` empty means the DISPLAY of the environment.
    explicit Connection(const std::string& displayName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // False when no X server could be reached; nothing else may be called then.
    bool usable() const { return usable_; }

    xcb_connection_t* raw() const { return connection_; }
    xcb_ewmh_connection_t* ewmh() { return &ewmh_; }
    xcb_window_t root() const { return screen_->root; }
    const xcb_screen_t& screen() const { return *screen_; }
    int screenNumber() const { return screenNumber_; }

    // Waits until the server has handled every request sent so far.
    void sync();

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_ewmh_connection_t ewmh_{};
    int screenNumber_ = 0;
    bool ewmhReady_ = false;
    bool usable_ = false;
};

}  // namespace tolvane::app::platform::x11
