#pragma once

#include <optional>
#include <string>

namespace tolvane::app::platform {

// Whether the system has a default route (IPv4 or IPv6) that is up: the closest answer to "could a
// connection to the internet be tried now". Absent when the routing tables cannot be read.
std::optional<bool> hasDefaultRoute();

// The reachability the application acts on: a default route, or tables that cannot be read (a test that fails
// counts as reachable, so a machine is never taken offline by a reading error).
bool defaultRouteReachable();

// The same answer from the texts of /proc/net/route and /proc/net/ipv6_route (absent: not readable).
std::optional<bool> hasDefaultRoute(const std::optional<std::string>& ipv4Table,
                                    const std::optional<std::string>& ipv6Table);

}  // namespace tolvane::app::platform
