#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvane::app::platform {

// One IPv4 address of an interface that is up, running and not the loopback.
struct InterfaceAddress {
    std::string interface;
    std::string address;
};

// The machine's address on the local network: among the addresses in 10/8, 172.16/12 and 192.168/16, the one of
// the interface that holds the default route, else of a wired or wireless one (en*, eth*, wl*), else of any
// other, virtual ones (docker*, br-*, veth*, tun*, wg*) last; the first listed wins a tie.
std::optional<std::string> localLanIPv4(const std::vector<InterfaceAddress>& addresses,
                                        const std::optional<std::string>& defaultRouteInterface);
// The same over the machine's interfaces and routing table.
std::optional<std::string> localLanIPv4();

}  // namespace tolvane::app::platform
