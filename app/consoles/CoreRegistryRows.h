#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::consoles {

// The core registry's rows: every catalogued core in catalogue order whose name, id, tier or extensions (joined
// with blanks) hold the filter query. None while there is no catalogue.
std::vector<emulation::ZentCoreEntry> registryCores(const std::optional<emulation::ZentCatalogPayload>& catalog,
                                                    const QString& filterText);

// A row's second line: "{id} · Extensions: {extensions} · {source}".
QString registryDetailLine(const emulation::ZentCoreEntry& core);

// "Active" for a core that can run now, else "Drop-In Slot".
QString registryStateWord(const emulation::ZentCoreEntry& core);

}  // namespace tolvane::app::consoles
