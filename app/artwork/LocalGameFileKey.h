#pragma once

#include <QString>

namespace tolvane::app::artwork {

// 24 hexadecimal digits from the lower-cased target path as given (links not resolved, the path not
// standardised): it names a local game's saved cover and its asset kit folder, so target paths that differ only in
// letter case share both.
QString localGameFileKey(const QString& targetPath);

}  // namespace tolvane::app::artwork
