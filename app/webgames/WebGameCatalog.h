#pragma once

#include <vector>

#include "app/webgames/WebGameEntry.h"

// The built-in web games: four portals and eighteen games, fixed at build time. Wherever every entry is wanted,
// the user's own come first, then the portals, then the games, each list in its own order.
namespace tolvane::app::webgames::catalog {

const std::vector<WebGameEntry>& portals();
const std::vector<WebGameEntry>& games();

}  // namespace tolvane::app::webgames::catalog
