#pragma once

#include <optional>

namespace tolvane::app::platform {

// Whether the system has a default route (IPv4 or IPv6) that is up: the closest answer to "could a
// connection to the internet be tried now". Absent when the routing tables cannot be read.
std::optional<bool> hasDefaultRoute();

}  // namespace tolvane::app::platform
