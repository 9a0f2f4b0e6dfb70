/*
 * The overload without arguments gathers addresses from the system's interface list and the
 * default route's interface from the routing table, then passes both to the other overload, which
 * ranks them without asking the system anything. An unreadable routing table only leaves the best
 * rank unused.
 */
#include "app/platform/network/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>
#include <sstream>
#include <string_view>

#include "core/bridge/PrivateNetwork.h"
#include "core/files/WholeFile.h"

namespace tolvane::app::platform {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Lower is better. The default route is tested before the name prefixes, so wg0 ranks 0 while it
// holds that route and 3 otherwise; a name in neither list, such as ppp0, ranks 2.
int rank(const std::string& interface, const std::optional<std::string>& defaultRouteInterface) {
    if (defaultRouteInterface && interface == *defaultRouteInterface) return 0;
    for (const std::string_view prefix : {"en", "eth", "wl"}) {
        if (startsWith(interface, prefix)) return 1;
    }
    for (const std::string_view prefix : {"docker", "br-", "veth", "tun", "wg"}) {
        if (startsWith(interface, prefix)) return 3;
    }
    return 2;
}

// The interface of the first IPv4 default route in /proc/net/route.
std::optional<std::string> defaultRouteInterface() {
    const std::optional<std::string> table = files::readWholeFile("/proc/net/route");
    if (!table) return std::nullopt;
    std::istringstream lines(*table);
    std::string line;
    // The table's first line holds column titles, not a route.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string interface, destination;
        if (fields >> interface >> destination && destination == "00000000") return interface;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> localLanIPv4(const std::vector<InterfaceAddress>& addresses,
                                        const std::optional<std::string>& defaultRouteInterface) {
    std::optional<std::string> best;
    int bestRank = 0;
    for (const InterfaceAddress& candidate : addresses) {
        if (!bridge::isLanIpv4(candidate.address)) continue;
        const int candidateRank = rank(candidate.interface, defaultRouteInterface);
        // The strict comparison keeps the earlier of two equals: for ranks 2, 1, 1 in list order,
        // the second address is returned.
        if (!best || candidateRank < bestRank) {
            best = candidate.address;
            bestRank = candidateRank;
        }
    }
    return best;
}

std::optional<std::string> localLanIPv4() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned wanted = IFF_UP | IFF_RUNNING;
        // Both flags are required, so the masked bits are compared with the whole mask; a test
        // against zero would accept either one alone.
        if ((entry->ifa_flags & wanted) != wanted || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        // An entry may carry no address, so null is ruled out before the family is read, and the
        // family check is what makes the sockaddr_in cast below valid.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        std::array<char, INET_ADDRSTRLEN> text{};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &ipv4->sin_addr, text.data(), text.size()) == nullptr) continue;
        addresses.push_back({entry->ifa_name != nullptr ? entry->ifa_name : "", text.data()});
    }
    // The names and addresses were copied into strings above, so nothing refers to the list once
    // it is freed.
    freeifaddrs(list);
    return localLanIPv4(addresses, defaultRouteInterface());
}

}  // namespace tolvane::app::platform
