/*
 * Finds out whether a default route is up by parsing the kernel's text routing tables. The form
 * without arguments reads both files and hands their texts to the parsing overload, which looks at
 * IPv6 only when IPv4 gave no match. defaultRouteReachable() then folds the three-way answer into
 * yes or no.
 */
#include "app/platform/process/NetworkRoutes.h"

#include <charconv>
#include <sstream>

#include "core/files/WholeFile.h"

namespace tolvane::app::platform {

namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

// The whole field must parse as hexadecimal: "0003" is up (3 & 1 = 1), "0002" is not, and an empty
// or partly numeric field counts as down.
bool isUp(const std::string& hexFlags) {
    unsigned flags = 0;
    const auto [end, error] = std::from_chars(hexFlags.data(), hexFlags.data() + hexFlags.size(), flags, 16);
    return error == std::errc() && end == hexFlags.data() + hexFlags.size() && (flags & kRouteUp) != 0;
}

// "Iface Destination Gateway Flags ..." with hexadecimal fields, after a header line.
bool ipv4DefaultRoute(const std::string& table) {
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string interface, destination, gateway, flags;
        if (!(fields >> interface >> destination >> gateway >> flags)) continue;
        if (destination == "00000000" && isUp(flags)) return true;
    }
    return false;
}

// "dest destlen src srclen nexthop metric refcnt use flags iface", hexadecimal, no header. The loopback's
// catch-all route (an unreachable route on "lo") does not count.
bool ipv6DefaultRoute(const std::string& table) {
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, length, source, sourceLength, nextHop, metric, references, use, flags, interface;
        if (!(fields >> destination >> length >> source >> sourceLength >> nextHop >> metric >> references >> use >>
              flags >> interface)) {
            continue;
        }
        // The prefix length has to be zero as well, because a route such as ::/8 shows the same
        // all-zero destination with length "08".
        if (length == "00" && destination == std::string(32, '0') && interface != "lo" && isUp(flags)) return true;
    }
    return false;
}

}  // namespace

std::optional<bool> hasDefaultRoute(const std::optional<std::string>& ipv4Table,
                                    const std::optional<std::string>& ipv6Table) {
    // One readable table is enough for an answer: without a default route in it the result is
    // false, not absent.
    if (!ipv4Table && !ipv6Table) return std::nullopt;
    return (ipv4Table && ipv4DefaultRoute(*ipv4Table)) || (ipv6Table && ipv6DefaultRoute(*ipv6Table));
}

std::optional<bool> hasDefaultRoute() {
    return hasDefaultRoute(files::readWholeFile("/proc/net/route"), files::readWholeFile("/proc/net/ipv6_route"));
}

bool defaultRouteReachable() { return hasDefaultRoute().value_or(true); }

}  // namespace tolvane::app::platform
