#include <cstdio>
#include <cstdlib>

#include "app/about/AppVersion.h"
#include "app/entry/BenchOnlyMode.h"
#include "app/entry/EarlyShotConfig.h"
#include "app/optimize/SelfTestMode.h"
#include "app/platform/threads/WorkerEventLoops.h"
#include "app/shell/StudioMain.h"
#include "app/shots/ShotMode.h"
#include "app/webgames/WebGamesStudio.h"

int main(int argc, char** argv) {
    // Every library has started by now: the folder that kept their start out of the user's files has served.
    tolvane::app::removeEarlyShotConfigFolder();
    // Before any thread exists, since each thread picks its event loop when it starts.
    tolvane::app::platform::useQtEventLoopsOnWorkerThreads();
    // Headless modes are decided before any application object exists: they need no display. The self-test is
    // decided first, so with both switches on only the self-test runs.
    if (tolvane::app::isSwitchOn(std::getenv("TOLVANE_AUTOTEST")))
        return tolvane::app::optimize::runSelfTestMode(stdout);
    if (tolvane::app::isSwitchOn(std::getenv("TOLVANE_BENCH_ONLY"))) return tolvane::app::runBenchOnly(stdout);

    // A request for the studio screenshots names a folder: the screenshot run is then the whole process.
    const char* shots = std::getenv("TOLVANE_RENDER_SHOTS");
    const bool renderShots = shots != nullptr && *shots != '\0';
    const tolvane::app::StudioExtension webGames = tolvane::app::webgames::studioExtension();
    const int status = renderShots ? tolvane::app::shots::runShotMode(argc, argv, shots, webGames)
                                   : tolvane::app::runStudio(argc, argv, webGames);
    // Every window, model and queued write is done by now, but background work may still run: a machine scan
    // probing the graphics driver, a tool that returns when its game ends. Leaving through exit() would run the
    // libraries' finalisers (the driver's among them) under those threads and can crash the quit; the status is
    // the process's last word instead.
    std::fflush(nullptr);
    std::_Exit(status);
}
