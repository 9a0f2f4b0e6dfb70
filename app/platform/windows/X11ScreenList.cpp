/*
 * Lists the desktop's screens from RandR monitors, filling in pixel size and refresh rate from the
 * CRTC behind a monitor's first output. listScreens() falls back to one record for the whole X
 * screen when RandR is too old or yields no monitors, so its result is not empty. It needs a
 * usable connection, because the fallback reads the connection's screen.
 */
#include "app/platform/windows/X11ScreenList.h"

#include <xcb/randr.h>

#include "app/platform/windows/X11DisplayModes.h"

namespace tolvane::app::platform::x11 {
namespace {

bool hasRandr(Connection& connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection.raw(), &xcb_randr_id);
    // This test must come before the version query: xcb shuts the connection down when a request
    // is sent for an extension the server lacks.
    if (extension == nullptr || extension->present == 0) return false;
    // Monitors arrived with RandR 1.5.
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection.raw(), xcb_randr_query_version(connection.raw(), 1, 5), nullptr));
    return version && (version->major_version > 1 || version->minor_version >= 5);
}

std::string atomName(Connection& connection, xcb_atom_t atom) {
    // None is not an atom, and asking for its name would be an error. Both this case and a failed
    // query leave the name empty.
    if (atom == XCB_NONE) return {};
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection.raw(), xcb_get_atom_name(connection.raw(), atom), nullptr));
    if (!reply) return {};
    const char* name = xcb_get_atom_name_name(reply.get());
    return std::string(name, name + xcb_get_atom_name_name_length(reply.get()));
}

// The mode shown by an output: its pixel size and refresh rate, when the output drives a CRTC.
void fillFromOutput(Connection& connection, const xcb_randr_get_screen_resources_current_reply_t& resources,
                    xcb_randr_output_t output, ScreenRecord& screen) {
    Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
        connection.raw(), xcb_randr_get_output_info(connection.raw(), output, resources.config_timestamp), nullptr));
    // The early returns leave `screen` as the caller filled it, so the monitor's own size stays
    // and the rate remains 0.
    if (!info || info->crtc == XCB_NONE) return;
    Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
        connection.raw(), xcb_randr_get_crtc_info(connection.raw(), info->crtc, resources.config_timestamp), nullptr));
    if (!crtc || crtc->mode == XCB_NONE) return;
    // The CRTC's size takes rotation into account, so a 1920x1080 mode turned by 90 degrees is
    // recorded as 1080x1920.
    screen.pixelWidth = crtc->width;
    screen.pixelHeight = crtc->height;
    const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(&resources);
    const int count = xcb_randr_get_screen_resources_current_modes_length(&resources);
    for (int index = 0; index < count; ++index) {
        if (modes[index].id == crtc->mode) screen.refreshRateHz = refreshRateOf(modes[index]);
    }
}

std::vector<ScreenRecord> randrMonitors(Connection& connection) {
    // The final argument, 1, asks for active monitors only.
    Reply<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
        connection.raw(), xcb_randr_get_monitors(connection.raw(), connection.root(), 1), nullptr));
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(xcb_randr_get_screen_resources_current_reply(
        connection.raw(), xcb_randr_get_screen_resources_current(connection.raw(), connection.root()), nullptr));
    if (!monitors || !resources) return {};

    std::vector<ScreenRecord> screens;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& monitor = *it.data;
        ScreenRecord screen;
        screen.name = atomName(connection, monitor.name);
        screen.geometry = {monitor.x, monitor.y, monitor.width, monitor.height};
        screen.primary = monitor.primary != 0;
        // A monitor set up without an output of its own (a split of one panel) shows its area as it is.
        screen.pixelWidth = monitor.width;
        screen.pixelHeight = monitor.height;
        if (xcb_randr_monitor_info_outputs_length(&monitor) > 0) {
            // For mirrored outputs the first one speaks for the whole monitor, including its
            // refresh rate.
            fillFromOutput(connection, *resources, xcb_randr_monitor_info_outputs(&monitor)[0], screen);
        }
        screens.push_back(std::move(screen));
    }
    return screens;
}

}  // namespace

std::vector<ScreenRecord> listScreens(Connection& connection) {
    std::vector<ScreenRecord> screens;
    if (hasRandr(connection)) screens = randrMonitors(connection);
    // Also reached when RandR is present but a query failed or no monitor is active. The record
    // has no name and a rate of 0, and it is marked primary as the sole screen.
    if (screens.empty()) {
        const xcb_screen_t& root = connection.screen();
        ScreenRecord whole;
        whole.geometry = {0, 0, root.width_in_pixels, root.height_in_pixels};
        whole.pixelWidth = root.width_in_pixels;
        whole.pixelHeight = root.height_in_pixels;
        whole.primary = true;
        screens.push_back(whole);
    }
    return screens;
}

}  // namespace tolvane::app::platform::x11
