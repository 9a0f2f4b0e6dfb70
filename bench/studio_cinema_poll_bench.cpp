// The cinema controller's ambient poll, which runs on the GUI thread every 2.2 s for the whole run: one poll
// over a desktop of 50 windows (one of them a Windows program's, so the control pill is placed each time), and
// the window list alone, beside one `wmctrl -lpG` listing of the same desktop in the same run. All are wall-clock
// time on the calling thread. Starts its own X server and window manager; needs Xvfb, openbox, xterm and wmctrl.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>
#include <filesystem>

#include "app/cinema/GameFullScreenController.h"
#include "app/cinema/QuickCinemaOverlays.h"
#include "app/platform/process/ProcessTable.h"
#include "app/platform/windows/ProcessOwner.h"
#include "app/platform/windows/X11WindowService.h"
#include "app/settings/Defaults.h"
#include "bench/StudioBenchmarkMain.h"
#include "tests/app/cinema/CinemaTestDoubles.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tolvane;

constexpr int kWindows = 50;

struct Desktop {
    testing::TestXSession session;
    testing::TempDir bin;
    bool ready = false;

    Desktop() {
        if (!session.start(true)) return;
        // One terminal runs under a Windows executable's name: the ambient search finds it.
        std::filesystem::create_symlink("/usr/bin/xterm", bin.path() / "tiny.exe");
        app::platform::X11WindowService service(session.display());
        // The game's terminal is big enough for the ambient search (at least 480 by 320), the others are not.
        for (int index = 0; index < kWindows; ++index) {
            const std::string program = index == 0 ? (bin.path() / "tiny.exe").string() : "xterm";
            session.spawn(
                {program, "-T", "window " + std::to_string(index), "-geometry", index == 0 ? "100x30" : "60x20"});
        }
        ready = testing::TestXSession::waitFor(
            [&] { return service.windowsFrontToBack().size() == static_cast<std::size_t>(kWindows); }, 60);
    }
};

Desktop& desktop() {
    static Desktop shared;
    return shared;
}

void BM_AmbientPollOf50Windows(benchmark::State& state) {
    Desktop& d = desktop();
    if (!d.ready) {
        state.SkipWithError("no desktop of 50 windows");
        return;
    }
    // Automatic entering is off: each poll finds the game and places the pill, and nothing else changes.
    app::Defaults::write(app::prefs::kClassicGamesFullScreen, false);
    app::cinema::CinemaServices services;
    services.windows = std::make_shared<app::platform::X11WindowService>(d.session.display());
    services.ticker = std::make_shared<testing::VirtualTicker>();
    services.overlays =
        std::make_unique<app::cinema::QuickCinemaOverlays>(services.windows, QStringLiteral(TOLVANE_QML_DIR));
    services.isAlive = app::platform::processIsRunning;
    services.ownPid = app::platform::currentProcessID();
    services.windowSystem = true;
    app::cinema::GameFullScreenController controller(std::move(services));
    controller.setShowStartupShortcutHint(false);

    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        controller.pollAmbientWindows();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    if (!controller.detectedRunningGameWindow()) state.SkipWithError("the poll did not find the game window");
}

// The window list alone: a kept service hands out its last list while the server reports no change and asks
// nothing; a new service (range 0) connects and asks for every window and its owner, as a first listing does.
void BM_WindowListOf50Windows(benchmark::State& state) {
    Desktop& d = desktop();
    if (!d.ready) {
        state.SkipWithError("no desktop of 50 windows");
        return;
    }
    const bool kept = state.range(0) != 0;
    app::platform::X11WindowService service(d.session.display());
    service.windowsFrontToBack();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (kept) {
            benchmark::DoNotOptimize(service.windowsFrontToBack());
        } else {
            benchmark::DoNotOptimize(app::platform::X11WindowService(d.session.display()).windowsFrontToBack());
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}

void BM_WmctrlListingOf50Windows(benchmark::State& state) {
    Desktop& d = desktop();
    if (!d.ready) {
        state.SkipWithError("no desktop of 50 windows");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const std::string listing = d.session.output({"wmctrl", "-lpG"});
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(listing);
    }
}

BENCHMARK(BM_AmbientPollOf50Windows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WindowListOf50Windows)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WmctrlListingOf50Windows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen: the pill is drawn by Qt's offscreen platform; the windows polled are the test server's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tolvane::bench::runStudioBenchmarks<QGuiApplication>(argc, argv);
}
