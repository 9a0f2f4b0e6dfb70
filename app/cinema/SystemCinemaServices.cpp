// The cinema controller's services on the desktop this process runs on.
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>
#include <cstdlib>

#include "app/cinema/DisplayBaselineJournal.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/cinema/QuickCinemaOverlays.h"
#include "app/crossover/GameProcesses.h"
#include "app/platform/process/ProcessTable.h"
#include "app/platform/windows/GlobalHotKey.h"
#include "app/platform/windows/NoWindowService.h"
#include "app/platform/windows/ProcessOwner.h"
#include "app/platform/windows/SystemWindowService.h"
#include "app/shell/StudioShell.h"

namespace tolvane::app::cinema {

// The services for a process that must leave the desktop alone: timers and process queries still
// work, as they need no window system. Fields not set here, such as the overlays and the hot key,
// keep what CinemaServices starts with.
CinemaServices CinemaServices::withoutDesktop() {
    CinemaServices services;
    services.windows = std::make_shared<platform::NoWindowService>();
    services.ticker = std::make_shared<EventLoopTicker>();
    services.isAlive = platform::processIsRunning;
    services.ownPid = platform::currentProcessID();
    return services;
}

// Call it once QGuiApplication exists, since the choice rests on its platform name. The check
// comes first, so nothing of the desktop is asked for when the answer is no.
CinemaServices CinemaServices::system() {
    // Offscreen rendering and native Wayland have no desktop of X11 windows to work on, and the headless start
    // modes must not touch the one they run on.
    if (GameFullScreenController::isHeadlessCLI() || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return withoutDesktop();
    }
    CinemaServices services;
    services.windows = platform::systemWindowService();
    auto ticker = std::make_shared<EventLoopTicker>();
    services.ticker = ticker;
    // The overlays share the window service the controller gets, so both work through the same
    // object.
    services.overlays = std::make_unique<QuickCinemaOverlays>(services.windows, StudioShell::qmlImportFolder());
    services.studioWindow = std::make_unique<ApplicationStudioWindow>();
    // Stored as a function, so no key is grabbed until someone calls it.
    services.grabHotKey = [] { return platform::GlobalHotKey::grabCtrlAltS(); };
    services.isOurProcess = [](std::int32_t pid) { return CrossOverEngine::isOurProcess(pid); };
    services.isAlive = platform::processIsRunning;
    services.terminate = platform::sendTermination;
    services.openHomeFolder = [] { QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::homePath())); };
    services.ownPid = platform::currentProcessID();
    services.windowSystem = true;
    const char* display = std::getenv("DISPLAY");
    // getenv gives null when DISPLAY is unset; an empty name stands for that, as null is no valid
    // string.
    services.displayName = display != nullptr ? display : "";
    services.displayJournal = displayBaselineFile();
    return services;
}

}  // namespace tolvane::app::cinema
