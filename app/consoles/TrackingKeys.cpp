/*
 * Gives a session with a source path that file's local art key, and any other a key from system id
 * and title.
 */
#include "app/consoles/TrackingKeys.h"

#include "app/artwork/ArtKeys.h"

namespace tolvane::app::consoles {

QString sessionTrackingKey(const QString& sourcePath, const QString& systemID, const QString& title) {
    if (!sourcePath.isEmpty()) return artwork::localArtKey(sourcePath);
    return QStringLiteral("console:") + systemID + QLatin1Char(':') + title;
}

}  // namespace tolvane::app::consoles
