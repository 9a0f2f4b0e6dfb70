/*
 * Picks the one file a drop hands on, skipping addresses that are not local, and tells from a
 * path's install kind whether the core registry is shown.
 */
#include "app/consoles/FileRouting.h"

#include "app/emulation/InstallKinds.h"

namespace tolvane::app::consoles {

std::optional<QString> firstLocalFile(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return std::nullopt;
}

bool showsCoresAfterOpening(const QString& path) { return emulation::installKindOf(path).has_value(); }

}  // namespace tolvane::app::consoles
