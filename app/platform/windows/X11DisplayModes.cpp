/*
 * Reads and switches the display modes of a RandR output found by name. The public functions first
 * fetch the screen resources, which hold the mode table and the configuration timestamp used by
 * the later queries, then find the output and, where needed, its CRTC. Switching also resizes the
 * X screen around the CRTC change, because a CRTC must lie inside the screen. The connection must
 * be usable, since root() and screen() dereference its screen.
 */
#include "app/platform/windows/X11DisplayModes.h"

#include <algorithm>

namespace tolvane::app::platform::x11 {
namespace {

using Resources = Reply<xcb_randr_get_screen_resources_current_reply_t>;

// The "current" request returns the configuration the server already knows, without the slow
// probing of outputs that the plain request may cause.
Resources resourcesOf(Connection& connection) {
    return Resources(xcb_randr_get_screen_resources_current_reply(
        connection.raw(), xcb_randr_get_screen_resources_current(connection.raw(), connection.root()), nullptr));
}

// A null `info` means that no output matched; callers test it before using `id`.
struct Output {
    xcb_randr_output_t id = XCB_NONE;
    Reply<xcb_randr_get_output_info_reply_t> info;
};

// Asks the server about one output after another until the name matches, so the cost is a round
// trip for each output tried. An output whose query fails is passed over.
Output findOutput(Connection& connection, const xcb_randr_get_screen_resources_current_reply_t& resources,
                  const std::string& name) {
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(&resources);
    const int count = xcb_randr_get_screen_resources_current_outputs_length(&resources);
    for (int index = 0; index < count; ++index) {
        Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            connection.raw(), xcb_randr_get_output_info(connection.raw(), outputs[index], resources.config_timestamp),
            nullptr));
        if (!info) continue;
        const auto* bytes = reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get()));
        // The name in the reply has no terminating NUL, so its length must come from the reply.
        if (std::string(bytes, bytes + xcb_randr_get_output_info_name_length(info.get())) == name) {
            return {outputs[index], std::move(info)};
        }
    }
    return {};
}

// Outputs and CRTCs refer to modes by id alone; sizes and timings are in the table of the screen
// resources. An id missing from that table gives nullopt.
std::optional<DisplayModeRecord> modeRecord(const xcb_randr_get_screen_resources_current_reply_t& resources,
                                            xcb_randr_mode_t id) {
    const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(&resources);
    const int count = xcb_randr_get_screen_resources_current_modes_length(&resources);
    for (int index = 0; index < count; ++index) {
        if (modes[index].id == id) {
            return DisplayModeRecord{modes[index].id, modes[index].width, modes[index].height,
                                     refreshRateOf(modes[index])};
        }
    }
    return std::nullopt;
}

Reply<xcb_randr_get_crtc_info_reply_t> crtcInfo(Connection& connection, xcb_randr_crtc_t crtc,
                                                xcb_timestamp_t timestamp) {
    return Reply<xcb_randr_get_crtc_info_reply_t>(xcb_randr_get_crtc_info_reply(
        connection.raw(), xcb_randr_get_crtc_info(connection.raw(), crtc, timestamp), nullptr));
}

// Quarter turns swap width and height. A half turn and reflections do not, so they do not count
// here.
bool rotated(std::uint16_t rotation) {
    return (rotation & (XCB_RANDR_ROTATION_ROTATE_90 | XCB_RANDR_ROTATION_ROTATE_270)) != 0;
}

// The screen's size in pixels that holds every CRTC, with the given CRTC showing `width` by `height`.
std::pair<int, int> neededScreenSize(Connection& connection,
                                     const xcb_randr_get_screen_resources_current_reply_t& resources,
                                     xcb_randr_crtc_t changed, int x, int y, int width, int height) {
    int right = x + width;
    int bottom = y + height;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(&resources);
    const int count = xcb_randr_get_screen_resources_current_crtcs_length(&resources);
    for (int index = 0; index < count; ++index) {
        // The changed CRTC still reports its old mode, and its new extent already seeds `right`
        // and `bottom`. Counting it again could keep the screen too large after a switch to a
        // smaller mode.
        if (crtcs[index] == changed) continue;
        const auto info = crtcInfo(connection, crtcs[index], resources.config_timestamp);
        if (!info || info->mode == XCB_NONE) continue;
        // Takes the furthest edges, not a sum of sizes. A changed CRTC of 2560x1440 at 0,0 beside
        // one of 1920x1080 at 2560,0 needs 4480x1440. A CRTC's reported size already accounts for
        // its rotation.
        right = std::max(right, info->x + info->width);
        bottom = std::max(bottom, info->y + info->height);
    }
    return {right, bottom};
}

void setScreenSize(Connection& connection, int width, int height) {
    const xcb_screen_t& screen = connection.screen();
    // Keep the physical size's pixel density.
    const auto millimetres = [](int pixels, int oldPixels, int oldMillimetres) {
        // Growing from 1920 pixels at 508 mm to 3840 gives 3840 * 508 / 1920 = 1016 mm.
        // Multiplying before dividing keeps the ratio from being truncated. Without an old size,
        // the pixel count stands in and a division by zero is avoided.
        return oldPixels > 0 ? static_cast<std::uint32_t>(static_cast<long>(pixels) * oldMillimetres / oldPixels)
                             : static_cast<std::uint32_t>(pixels);
    };
    xcb_randr_set_screen_size(connection.raw(), connection.root(), static_cast<std::uint16_t>(width),
                              static_cast<std::uint16_t>(height),
                              millimetres(width, screen.width_in_pixels, screen.width_in_millimeters),
                              millimetres(height, screen.height_in_pixels, screen.height_in_millimeters));
}

}  // namespace

// A mode with a dot clock of 148500000, htotal 2200 and vtotal 1125 gives 148500000 / 2475000 = 60
// Hz. Zero totals give 0, which the records use for an unknown rate.
double refreshRateOf(const xcb_randr_mode_info_t& mode) {
    double lines = mode.vtotal;
    if ((mode.mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN) != 0) lines *= 2;
    if ((mode.mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE) != 0) lines /= 2;
    if (mode.htotal == 0 || lines == 0) return 0;
    return static_cast<double>(mode.dot_clock) / (static_cast<double>(mode.htotal) * lines);
}

// Keeps the order in which the output lists its modes. An empty result covers a failed query, an
// unknown output and an output without modes alike.
std::vector<DisplayModeRecord> outputModes(Connection& connection, const std::string& outputName) {
    const Resources resources = resourcesOf(connection);
    if (!resources) return {};
    const Output output = findOutput(connection, *resources, outputName);
    if (!output.info) return {};
    std::vector<DisplayModeRecord> modes;
    const xcb_randr_mode_t* ids = xcb_randr_get_output_info_modes(output.info.get());
    const int count = xcb_randr_get_output_info_modes_length(output.info.get());
    for (int index = 0; index < count; ++index) {
        if (auto mode = modeRecord(*resources, ids[index])) modes.push_back(*mode);
    }
    return modes;
}

std::optional<DisplayModeRecord> currentOutputMode(Connection& connection, const std::string& outputName) {
    const Resources resources = resourcesOf(connection);
    if (!resources) return std::nullopt;
    const Output output = findOutput(connection, *resources, outputName);
    // An output without a CRTC is showing nothing, even if a monitor is plugged in, so it has no
    // current mode.
    if (!output.info || output.info->crtc == XCB_NONE) return std::nullopt;
    const auto crtc = crtcInfo(connection, output.info->crtc, resources->config_timestamp);
    if (!crtc || crtc->mode == XCB_NONE) return std::nullopt;
    return modeRecord(*resources, crtc->mode);
}

bool switchOutputMode(Connection& connection, const std::string& outputName, std::uint32_t modeID) {
    const Resources resources = resourcesOf(connection);
    if (!resources) return false;
    const Output output = findOutput(connection, *resources, outputName);
    if (!output.info || output.info->crtc == XCB_NONE) return false;
    const xcb_randr_mode_t* offered = xcb_randr_get_output_info_modes(output.info.get());
    const int offeredCount = xcb_randr_get_output_info_modes_length(output.info.get());
    // The mode table covers all outputs of the screen, so finding the id there would not show that
    // this output offers it.
    if (std::find(offered, offered + offeredCount, modeID) == offered + offeredCount) return false;
    const std::optional<DisplayModeRecord> mode = modeRecord(*resources, modeID);
    const auto crtc = crtcInfo(connection, output.info->crtc, resources->config_timestamp);
    if (!mode || !crtc) return false;

    const bool sideways = rotated(crtc->rotation);
    // Mode sizes are given unrotated. A 1920x1080 mode on a CRTC turned by 90 degrees covers
    // 1080x1920 of the desktop.
    const int width = sideways ? mode->height : mode->width;
    const int height = sideways ? mode->width : mode->height;
    const auto [neededWidth, neededHeight] =
        neededScreenSize(connection, *resources, output.info->crtc, crtc->x, crtc->y, width, height);
    const xcb_screen_t& screen = connection.screen();
    // The screen only grows before the switch, since the CRTC still shows its old mode. Going from
    // 1920x1080 to a needed 2560x1024, this step sets 2560x1080 and the one after the switch sets
    // 2560x1024.
    if (neededWidth > screen.width_in_pixels || neededHeight > screen.height_in_pixels) {
        setScreenSize(connection, std::max<int>(neededWidth, screen.width_in_pixels),
                      std::max<int>(neededHeight, screen.height_in_pixels));
    }

    // Passing the CRTC's present outputs back keeps mirrored outputs attached. The pointer leads
    // into the `crtc` reply, which must stay alive until the request is made.
    const xcb_randr_output_t* outputs = xcb_randr_get_crtc_info_outputs(crtc.get());
    Reply<xcb_randr_set_crtc_config_reply_t> reply(xcb_randr_set_crtc_config_reply(
        connection.raw(),
        xcb_randr_set_crtc_config(connection.raw(), output.info->crtc, XCB_CURRENT_TIME, resources->config_timestamp,
                                  crtc->x, crtc->y, modeID, crtc->rotation,
                                  static_cast<std::uint32_t>(xcb_randr_get_crtc_info_outputs_length(crtc.get())),
                                  outputs),
        nullptr));
    // A reply can arrive and still carry a refusal, for example when the configuration changed
    // after `resources` was fetched and its timestamp is out of date.
    if (!reply || reply->status != XCB_RANDR_SET_CONFIG_SUCCESS) return false;
    // `screen` is the connection's setup data and keeps the size from connection time, even after
    // the growth above. The comparison is therefore with that old size.
    if (neededWidth != screen.width_in_pixels || neededHeight != screen.height_in_pixels) {
        setScreenSize(connection, neededWidth, neededHeight);
    }
    // The resize request has no reply, so this makes sure the server has processed it before the
    // caller goes on.
    connection.sync();
    return true;
}

}  // namespace tolvane::app::platform::x11
