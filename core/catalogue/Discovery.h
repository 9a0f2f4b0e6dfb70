#pragma once

#include <cstdint>
#include <string_view>

#include "core/catalogue/DiscoveryFilters.h"

namespace tolvane::catalogue {

// The filing of a Steam game: the built-in entry of its id (co-operative when the id is a known co-op game),
// else what its title suggests.
DiscoveryMetadata discoveryMetadata(std::uint32_t appID, std::string_view title);

// The filing a title suggests: the first word group found anywhere in the lower-cased title decides.
DiscoveryMetadata inferDiscoveryMetadata(std::string_view title);

// How many application ids have a built-in entry, and how many are known co-op games.
std::size_t discoveryEntryCount();
std::size_t knownCoopCount();

}  // namespace tolvane::catalogue
