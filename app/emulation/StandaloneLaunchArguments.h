#pragma once

#include <QString>
#include <QStringList>

namespace tolvane::app::emulation {

// The command line that makes a console's standalone emulator boot `romPath` full screen. The system key is
// compared in lower case; the path is one argument, never quoted or split.
QStringList standaloneLaunchArguments(const QString& systemKey, const QString& romPath);

}  // namespace tolvane::app::emulation
