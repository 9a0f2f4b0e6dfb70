#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::app {

// The bottle Steam's games are read from and started in, among the bottles' names in their listed order: the
// saved choice while that bottle is listed; else the first that holds Steam, one named "Steam" (in any case)
// before the others; else none. A bottle that comes later changes nothing while the saved choice stands.
std::optional<std::string> steamBottleAmong(const std::vector<std::string>& names,
                                            const std::optional<std::string>& savedChoice,
                                            const std::function<bool(std::size_t index)>& holdsSteam);

// The same among the Wine bottles of a listing that is not empty, falling back on the bottle named "Steam" that
// the first start makes, else the first: the index of the bottle.
std::size_t wineSteamBottleAmong(const std::vector<std::string>& names, const std::optional<std::string>& savedChoice,
                                 const std::function<bool(std::size_t index)>& holdsSteam);

}  // namespace tolvane::app
