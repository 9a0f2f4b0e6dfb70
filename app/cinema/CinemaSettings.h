#pragma once

#include <QString>

// The five settings of the cinema mode, kept in the preferences. Each reads as true when its key is missing or
// holds anything but a flag; each assignment writes the flag, also when it does not change.
namespace tolvane::app::cinema::settings {

inline const QString kAutoFullScreenClassicGames = QStringLiteral("tolvane.classicGamesFullScreen");
inline const QString kFitDisplayResolutionToGame = QStringLiteral("tolvane.cinemaFitDisplayMode");
inline const QString kShowTopGameControlPill = QStringLiteral("tolvane.showTopGameControlPill");
inline const QString kGlobalQuickMenuEnabled = QStringLiteral("tolvane.globalQuickMenuEnabled");
inline const QString kShowStartupShortcutHint = QStringLiteral("tolvane.showStartupShortcutHint");

bool read(const QString& key);
void write(const QString& key, bool value);

}  // namespace tolvane::app::cinema::settings
