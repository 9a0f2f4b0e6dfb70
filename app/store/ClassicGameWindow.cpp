/*
 * Schedules full screen for a classic game's window, known by its executable, its title or the
 * virtual desktop named after it, unless the setting is off.
 */
#include "app/store/ClassicGameWindow.h"

#include "app/launch/DirectLaunch.h"

namespace tolvane::app {

bool awaitClassicGameWindow(cinema::GameFullScreenController& fullScreen, const QString& executableName,
                            const QString& title) {
    if (!fullScreen.autoFullScreenClassicGames()) return false;
    fullScreen.scheduleAutoFullScreenForClassicLaunch(
        {executableName.toStdString(), title.toStdString(), launch::virtualDesktopName(title).toStdString()}, title);
    return true;
}

}  // namespace tolvane::app
