#pragma once

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace tolvane::testing {

// Display modes added to the first output of a test X server. The server drops modes whose creating client has
// gone while no output uses them, so the connection that made them stays open as long as this object lives.
class TestRandrModes {
public:
    explicit TestRandrModes(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        auto* resources = xcb_randr_get_screen_resources_current_reply(
            connection_, xcb_randr_get_screen_resources_current(connection_, root_), nullptr);
        if (resources == nullptr) return;
        if (xcb_randr_get_screen_resources_current_outputs_length(resources) > 0) {
            output_ = xcb_randr_get_screen_resources_current_outputs(resources)[0];
        }
        std::free(resources);
    }
    ~TestRandrModes() {
        if (connection_ != nullptr) xcb_disconnect(connection_);
    }
    TestRandrModes(const TestRandrModes&) = delete;
    TestRandrModes& operator=(const TestRandrModes&) = delete;

    // Adds a mode of the size whose timings give the refresh rate; its id, or 0.
    std::uint32_t add(std::uint16_t width, std::uint16_t height, double refreshHz) {
        if (output_ == XCB_NONE) return 0;
        const std::string name = std::to_string(width) + "x" + std::to_string(height) + "@" +
                                 std::to_string(static_cast<int>(refreshHz * 100));
        xcb_randr_mode_info_t info{};
        info.width = width;
        info.height = height;
        info.htotal = static_cast<std::uint16_t>(width + 160);
        info.hsync_start = static_cast<std::uint16_t>(width + 48);
        info.hsync_end = static_cast<std::uint16_t>(width + 80);
        info.vtotal = static_cast<std::uint16_t>(height + 30);
        info.vsync_start = static_cast<std::uint16_t>(height + 3);
        info.vsync_end = static_cast<std::uint16_t>(height + 8);
        info.dot_clock = static_cast<std::uint32_t>(refreshHz * info.htotal * info.vtotal);
        info.name_len = static_cast<std::uint16_t>(name.size());
        auto* created = xcb_randr_create_mode_reply(
            connection_,
            xcb_randr_create_mode(connection_, root_, info, static_cast<std::uint32_t>(name.size()), name.c_str()),
            nullptr);
        if (created == nullptr) return 0;
        const std::uint32_t mode = created->mode;
        std::free(created);
        xcb_randr_add_output_mode(connection_, output_, mode);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        return mode;
    }

    // What the timings of add() give as the refresh rate (the dot clock is a whole number of hertz).
    static double rateOf(std::uint16_t width, std::uint16_t height, double refreshHz) {
        const double total = double(width + 160) * double(height + 30);
        return static_cast<std::uint32_t>(refreshHz * total) / total;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_randr_output_t output_ = XCB_NONE;
};

}  // namespace tolvane::testing
