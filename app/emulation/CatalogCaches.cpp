/*
 * Derives the lookup sets and counts in two passes, cores before systems, because the second pass
 * counts against the IDs the first one collected.
 */
#include "app/emulation/CatalogCaches.h"

namespace tolvane::app::emulation {

CatalogCaches CatalogCaches::of(const std::optional<ZentCatalogPayload>& catalog) {
    CatalogCaches caches;
    if (!catalog) return caches;
    for (const ZentCoreEntry& core : catalog->cores) {
        if (!core.available_now) continue;
        ++caches.readyCoresCount;
        for (const std::string& system : core.systems) {
            caches.availableSystemIDs.insert(system);
            // `try_emplace` leaves an existing entry alone, which is what makes the first
            // available core win.
            caches.activeCoreBySystemID.try_emplace(system, core);
        }
    }
    for (const ZentSystemEntry& system : catalog->systems) {
        if (caches.availableSystemIDs.count(system.id) != 0) ++caches.readySystemsCount;
    }
    return caches;
}

}  // namespace tolvane::app::emulation
