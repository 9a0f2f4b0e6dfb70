/*
 * Builds the core registry's rows in one pass: the typed filter becomes a query, each catalogued
 * core is tested against it, and the matches are copied out with their order kept. Two small
 * formatters then turn a core into its second line and its state word.
 */
#include "app/consoles/CoreRegistryRows.h"

#include "app/consoles/ConsoleQuery.h"

namespace tolvane::app::consoles {

using emulation::ZentCoreEntry;

std::vector<ZentCoreEntry> registryCores(const std::optional<emulation::ZentCatalogPayload>& catalog,
                                         const QString& filterText) {
    if (!catalog) return {};
    const QString query = filterQuery(filterText);
    std::vector<ZentCoreEntry> listed;
    for (const ZentCoreEntry& core : catalog->cores) {
        // An empty query lists every core without testing a field. The extensions are tested as
        // one text.
        if (query.isEmpty() || fieldHolds(core.name, query) || fieldHolds(core.id, query) ||
            fieldHolds(core.tier, query) || fieldHolds(joined(core.extensions, " "), query)) {
            listed.push_back(core);
        }
    }
    return listed;
}

QString registryDetailLine(const ZentCoreEntry& core) {
    return QString::fromStdString(core.id + " · Extensions: " + joined(core.extensions, ", ") + " · " +
                                  core.source_repo);
}

QString registryStateWord(const ZentCoreEntry& core) {
    return core.available_now ? QStringLiteral("Active") : QStringLiteral("Drop-In Slot");
}

}  // namespace tolvane::app::consoles
