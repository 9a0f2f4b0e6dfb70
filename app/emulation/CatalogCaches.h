#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::emulation {

// What the engine derives from the core catalogue. The first available core in catalogue order that lists
// a system runs it; systems that cores list but the catalogue's own list lacks are available yet not
// counted as ready.
struct CatalogCaches {
    std::set<std::string> availableSystemIDs;
    int readyCoresCount = 0;
    int readySystemsCount = 0;
    std::map<std::string, ZentCoreEntry> activeCoreBySystemID;

    static CatalogCaches of(const std::optional<ZentCatalogPayload>& catalog);
};

}  // namespace tolvane::app::emulation
