#pragma once

#include <QVariantList>

#include <vector>

#include "app/bottlescan/WindowsProgram.h"
#include "app/launchers/PCLauncherEntry.h"
#include "app/whisky/Whisky.h"

// The rescan's lists as the values a QML page reads: one map per entry, keyed by the record's field names.
namespace tolvane::app::listvalues {

// {id, name, folder, path, engineLabel}
QVariantList programs(const std::vector<WindowsProgram>& programs);
// {name, path}
QVariantList whiskyBottles(const std::vector<whisky::Bottle>& bottles);
// {id, name, subtitle, symbol, downloadURLString, isInstalled, installNote, nativeAppPath, bottleExePath,
// bottleName}; the three paths and the bottle are absent (undefined in QML) when nothing was found.
QVariantList launchers(const std::vector<PCLauncherStatus>& launchers);

}  // namespace tolvane::app::listvalues
