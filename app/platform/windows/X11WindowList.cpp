#include "app/platform/windows/X11WindowList.h"

#include <xcb/res.h>

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/platform/windows/ProcessOwner.h"
#include "core/text/Utf8.h"

namespace tolvane::app::platform::x11 {
namespace {

constexpr std::uint32_t kLongPropertyLength = 4096;  // in 32-bit units: 16 KiB of title is plenty

xcb_get_property_cookie_t askProperty(Connection& connection, xcb_window_t window, xcb_atom_t property) {
    return xcb_get_property(connection.raw(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongPropertyLength);
}

struct PropertyValue {
    xcb_atom_t type = XCB_NONE;
    std::uint8_t format = 0;
    std::string bytes;
};

PropertyValue takeProperty(Connection& connection, xcb_get_property_cookie_t cookie) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection.raw(), cookie, nullptr));
    if (!reply || reply->type == XCB_NONE) return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return {reply->type, reply->format, std::string(data, data + std::max(length, 0))};
}

std::vector<std::uint32_t> cardinals(const PropertyValue& value) {
    if (value.format != 32) return {};
    std::vector<std::uint32_t> numbers(value.bytes.size() / 4);
    std::memcpy(numbers.data(), value.bytes.data(), numbers.size() * 4);
    return numbers;
}

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) text::appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string_view firstString(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

// _NET_WM_NAME is UTF-8 by definition; WM_NAME is Latin-1 unless the client typed it UTF8_STRING.
std::string titleOf(Connection& connection, const PropertyValue& netName, const PropertyValue& name) {
    if (!netName.bytes.empty()) return text::toValidUtf8(firstString(netName.bytes));
    if (name.type == connection.ewmh()->UTF8_STRING) return text::toValidUtf8(firstString(name.bytes));
    return latin1ToUtf8(firstString(name.bytes));
}

bool hasXResource(Connection& connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection.raw(), &xcb_res_id);
    return extension != nullptr && extension->present != 0;
}

std::string localHostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::int32_t pidFromClientIDs(Connection& connection, xcb_res_query_client_ids_cookie_t cookie) {
    Reply<xcb_res_query_client_ids_reply_t> reply(xcb_res_query_client_ids_reply(connection.raw(), cookie, nullptr));
    if (!reply) return 0;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) == 0) continue;
        if (xcb_res_client_id_value_value_length(ids.data) < 1) continue;
        return static_cast<std::int32_t>(*xcb_res_client_id_value_value(ids.data));
    }
    return 0;
}

// A process's id with its executable name (empty when the process cannot be read).
WindowOwner ownerOf(std::int32_t pid) { return {pid, processExecutableName(pid)}; }

// The properties a listing reads, of the root window and of the windows listed: a change to any other (a
// window's user time, say) leaves the list as it was.
bool isListedProperty(Connection& connection, xcb_atom_t property) {
    xcb_ewmh_connection_t* ewmh = connection.ewmh();
    for (const xcb_atom_t listed :
         {ewmh->_NET_CLIENT_LIST_STACKING, ewmh->_NET_WM_WINDOW_TYPE, ewmh->_NET_WM_NAME, ewmh->_NET_WM_PID,
          xcb_atom_t{XCB_ATOM_WM_NAME}, xcb_atom_t{XCB_ATOM_WM_CLASS}, xcb_atom_t{XCB_ATOM_WM_CLIENT_MACHINE}}) {
        if (property == listed) return true;
    }
    return false;
}

// Asks the server to report to this connection what changes on a window: its place, size, visibility, parent
// and end, its properties and, for the root, the same of its children (a managed window's frame).
void watch(Connection& connection, xcb_window_t window, std::uint32_t events) {
    const std::uint32_t mask = events | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection.raw(), window, XCB_CW_EVENT_MASK, &mask);
}

// What the window manager stacks, bottom first. Without an EWMH window manager, the root's own children.
std::vector<xcb_window_t> stackingBottomFirst(Connection& connection, bool& managed) {
    xcb_ewmh_get_windows_reply_t list;
    if (xcb_ewmh_get_client_list_stacking_reply(
            connection.ewmh(), xcb_ewmh_get_client_list_stacking(connection.ewmh(), connection.screenNumber()), &list,
            nullptr) != 0) {
        std::vector<xcb_window_t> windows(list.windows, list.windows + list.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&list);
        managed = true;
        return windows;
    }
    managed = false;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection.raw(), xcb_query_tree(connection.raw(), connection.root()), nullptr));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

struct PendingWindow {
    xcb_window_t window;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t type, netName, name, wmClass;
    xcb_get_property_cookie_t netPid{}, machine{};  // the client's own claim, asked only without X-Resource
    std::optional<xcb_res_query_client_ids_cookie_t> clientIDs;  // only for a window whose owner is not known
};

}  // namespace

std::vector<WindowRecord> listWindows(Connection& connection, WindowOwners& owners) {
    // The server reports a change made after it took a request to watch, so each watch goes out before the
    // reads it covers: whatever changes after a read is reported.
    watch(connection, connection.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    bool managed = false;
    std::vector<xcb_window_t> stack = stackingBottomFirst(connection, managed);
    std::reverse(stack.begin(), stack.end());

    xcb_ewmh_connection_t* ewmh = connection.ewmh();
    const bool resources = hasXResource(connection);
    std::vector<PendingWindow> pending;
    pending.reserve(stack.size());
    // Every request goes out before the first reply is awaited: one round trip for the whole list.
    for (const xcb_window_t window : stack) {
        PendingWindow item{};
        item.window = window;
        watch(connection, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        item.attributes = xcb_get_window_attributes(connection.raw(), window);
        item.geometry = xcb_get_geometry(connection.raw(), window);
        item.origin = xcb_translate_coordinates(connection.raw(), window, connection.root(), 0, 0);
        item.type = askProperty(connection, window, ewmh->_NET_WM_WINDOW_TYPE);
        item.netName = askProperty(connection, window, ewmh->_NET_WM_NAME);
        item.name = askProperty(connection, window, XCB_ATOM_WM_NAME);
        item.wmClass = askProperty(connection, window, XCB_ATOM_WM_CLASS);
        if (!resources) {
            item.netPid = askProperty(connection, window, ewmh->_NET_WM_PID);
            item.machine = askProperty(connection, window, XCB_ATOM_WM_CLIENT_MACHINE);
        }
        if (resources && !owners.contains(window)) {
            // Ask the server which local process owns the window.
            const xcb_res_client_id_spec_t ownerQuery{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            item.clientIDs = xcb_res_query_client_ids(connection.raw(), 1, &ownerQuery);
        }
        pending.push_back(item);
    }
    std::erase_if(owners, [&stack](const auto& known) { return std::ranges::find(stack, known.first) == stack.end(); });

    const std::string hostName = resources ? std::string() : localHostName();
    std::vector<WindowRecord> windows;
    for (const PendingWindow& item : pending) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection.raw(), item.attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection.raw(), item.geometry, nullptr));
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(connection.raw(), item.origin, nullptr));
        const PropertyValue type = takeProperty(connection, item.type);
        const PropertyValue netName = takeProperty(connection, item.netName);
        const PropertyValue name = takeProperty(connection, item.name);
        const PropertyValue wmClass = takeProperty(connection, item.wmClass);
        const PropertyValue netPid = resources ? PropertyValue{} : takeProperty(connection, item.netPid);
        const PropertyValue machine = resources ? PropertyValue{} : takeProperty(connection, item.machine);
        const std::optional<WindowOwner> askedOwner =
            item.clientIDs ? std::optional(ownerOf(pidFromClientIDs(connection, *item.clientIDs))) : std::nullopt;

        // A window that vanished meanwhile, a hidden (minimised or withdrawn) one, and without a window
        // manager the override-redirect popups are not on screen as windows of their own.
        if (!attributes || !geometry || !origin) continue;
        if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        if (!managed && attributes->override_redirect != 0) continue;
        const std::vector<std::uint32_t> types = cardinals(type);
        if (std::ranges::find(types, ewmh->_NET_WM_WINDOW_TYPE_DESKTOP) != types.end() ||
            std::ranges::find(types, ewmh->_NET_WM_WINDOW_TYPE_DOCK) != types.end()) {
            continue;
        }

        // The server knows which local process opened the connection that made the window; _NET_WM_PID is
        // only the client's own claim, taken when the server cannot tell and the client says it is local.
        // An owner that could not be told or read is asked for again at the next listing the server is asked for.
        WindowOwner owner;
        if (askedOwner) {
            owner = *askedOwner;
            if (owner.pid > 0 && !owner.name.empty()) owners.emplace(item.window, owner);
        } else if (const auto known = owners.find(item.window); known != owners.end()) {
            owner = known->second;
        } else if (!resources) {
            const std::vector<std::uint32_t> claimed = cardinals(netPid);
            if (!claimed.empty() && !hostName.empty() && firstString(machine.bytes) == hostName) {
                owner = ownerOf(static_cast<std::int32_t>(claimed.front()));
            }
        }

        WindowRecord record;
        record.id = item.window;
        record.pid = owner.pid;
        record.ownerName = std::move(owner.name);
        record.title = titleOf(connection, netName, name);
        const std::string_view classBytes = wmClass.bytes;
        record.wmClassInstance = latin1ToUtf8(firstString(classBytes));
        if (classBytes.size() > record.wmClassInstance.size()) {
            record.wmClass = latin1ToUtf8(firstString(classBytes.substr(classBytes.find('\0') + 1)));
        }
        record.bounds = {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
        windows.push_back(std::move(record));
    }
    return windows;
}

bool desktopChanged(Connection& connection) {
    bool changed = false;
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection.raw())}) {
        switch (event->response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (isListedProperty(connection, property->atom)) changed = true;
            break;
        }
        case XCB_CREATE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
        case XCB_CIRCULATE_NOTIFY: changed = true; break;
        default:
            // An error (a window that ended before its watch arrived) changes nothing the reports miss.
            break;
        }
    }
    return changed;
}

bool activateWindow(Connection& connection, xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection.raw(), xcb_get_window_attributes(connection.raw(), window), nullptr));
    if (!attributes) return false;

    xcb_ewmh_connection_t* ewmh = connection.ewmh();
    bool managerActivates = false;
    xcb_ewmh_get_atoms_reply_t supported;
    if (xcb_ewmh_get_supported_reply(ewmh, xcb_ewmh_get_supported(ewmh, connection.screenNumber()), &supported,
                                     nullptr) != 0) {
        managerActivates = std::find(supported.atoms, supported.atoms + supported.atoms_len,
                                     ewmh->_NET_ACTIVE_WINDOW) != supported.atoms + supported.atoms_len;
        xcb_ewmh_get_atoms_reply_wipe(&supported);
    }
    if (managerActivates) {
        // Sent as a pager would: window managers honour that source even under focus-stealing prevention.
        xcb_ewmh_request_change_active_window(ewmh, connection.screenNumber(), window,
                                              XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME, XCB_NONE);
    } else {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection.raw(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection.raw(), XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    }
    connection.sync();
    return true;
}

}  // namespace tolvane::app::platform::x11
