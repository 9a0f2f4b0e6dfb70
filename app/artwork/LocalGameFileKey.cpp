/*
 * Turns a target path into a file key that ignores letter case.
 */
#include "app/artwork/LocalGameFileKey.h"

#include "app/artwork/ArtKeys.h"

namespace tolvane::app::artwork {

QString localGameFileKey(const QString& targetPath) { return digestName(targetPath.toLower(), 12); }

}  // namespace tolvane::app::artwork
