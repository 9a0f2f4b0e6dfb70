/*
 * Gives the full-screen controller the names a classic game's window may carry, unless the
 * automatic mode is off.
 */
#include "app/launch/ClassicGameWindow.h"

#include "app/launch/DirectLaunch.h"

namespace tolvane::app::launch {

bool awaitClassicGameWindow(cinema::GameFullScreenController& fullScreen, const QString& executableName,
                            const QString& title) {
    if (!fullScreen.autoFullScreenClassicGames()) return false;
    // The title must be the one wineArguments gets, or the desktop's name will not match.
    fullScreen.scheduleAutoFullScreenForClassicLaunch(
        {executableName.toStdString(), title.toStdString(), virtualDesktopName(title).toStdString()}, title);
    return true;
}

}  // namespace tolvane::app::launch
