#include "app/platform/process/NetworkRoutes.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace tolvane::app::platform {

namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

bool isUp(const std::string& hexFlags) {
    unsigned flags = 0;
    const auto [end, error] = std::from_chars(hexFlags.data(), hexFlags.data() + hexFlags.size(), flags, 16);
    return error == std::errc() && (flags & kRouteUp) != 0;
}

// /proc/net/route: a header line, then "Iface Destination Gateway Flags ..." with hexadecimal fields.
std::optional<bool> ipv4DefaultRoute() {
    std::ifstream table("/proc/net/route");
    if (!table) return std::nullopt;
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string interface, destination, gateway, flags;
        if (!(fields >> interface >> destination >> gateway >> flags)) continue;
        if (destination == "00000000" && isUp(flags)) return true;
    }
    return false;
}

// /proc/net/ipv6_route: "dest destlen src srclen nexthop metric refcnt use flags iface", hexadecimal.
std::optional<bool> ipv6DefaultRoute() {
    std::ifstream table("/proc/net/ipv6_route");
    if (!table) return std::nullopt;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string destination, length, source, sourceLength, nextHop, metric, references, use, flags, interface;
        if (!(fields >> destination >> length >> source >> sourceLength >> nextHop >> metric >> references >> use >>
              flags >> interface)) {
            continue;
        }
        if (length == "00" && destination == std::string(32, '0') && interface != "lo" &&
            isUp(flags)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<bool> hasDefaultRoute() {
    const auto ipv4 = ipv4DefaultRoute();
    const auto ipv6 = ipv6DefaultRoute();
    if (!ipv4 && !ipv6) return std::nullopt;
    return ipv4.value_or(false) || ipv6.value_or(false);
}

}  // namespace tolvane::app::platform
