// Time from nothing to the first frame on screen: the studio's main window (store construction included)
// beside a bare QML window of the same size, measured in the same run so the two figures compare.
// Run it under a display (for example `xvfb-run -a build/bench/studio_startup_bench`).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "bench/StudioBenchmarkMain.h"

namespace {

// Runs the event loop until `window` has swapped its first frame; false after 20 s.
bool waitForFirstFrame(QQuickWindow* window) {
    if (window == nullptr) return false;
    QEventLoop loop;
    bool swapped = false;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &loop,
        [&] {
            swapped = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return swapped;
}

// One window shown from nothing; it is closed when this goes away, after the clock has stopped.
struct Showing {
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<tolvane::app::TolvaneStore> store;
    std::unique_ptr<tolvane::app::StudioShell> shell;
    bool framed = false;

    ~Showing() {
        shell.reset();
        store.reset();
        engine.reset();
    }
};

void showBareWindow(Showing& showing) {
    showing.engine = std::make_unique<QQmlApplicationEngine>();
    showing.engine->loadData(
        "import QtQuick\nWindow { visible: true; width: 1180; height: 740; color: \"#1e1e1e\" }\n");
    showing.framed = waitForFirstFrame(qobject_cast<QQuickWindow*>(showing.engine->rootObjects().value(0)));
}

void showStudioWindow(Showing& showing) {
    showing.store = std::make_unique<tolvane::app::TolvaneStore>();
    showing.shell = std::make_unique<tolvane::app::StudioShell>(*showing.store);
    showing.framed = showing.shell->show() && waitForFirstFrame(qobject_cast<QQuickWindow*>(showing.shell->window()));
}

// The first showing in the process also loads what every later window shares (plugins, fonts, the scene
// graph): it runs once untimed before the timed ones, on each side, so neither figure carries it.
void timeShowings(benchmark::State& state, void (*show)(Showing&)) {
    {
        Showing warmUp;
        show(warmUp);
        if (!warmUp.framed) state.SkipWithError("the window showed no frame");
    }
    for (auto _ : state) {
        Showing showing;
        QElapsedTimer clock;
        clock.start();
        show(showing);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!showing.framed) state.SkipWithError("the window showed no frame");
    }
}

void BM_BareQmlWindowFirstFrame(benchmark::State& state) { timeShowings(state, showBareWindow); }

void BM_StudioWindowFirstFrame(benchmark::State& state) { timeShowings(state, showStudioWindow); }

// The store's share of the studio's figure: everything it reads when built (settings, host facts, launchers,
// persisted files, the bottle's HUD state).
void BM_StoreConstruction(benchmark::State& state) {
    std::make_unique<tolvane::app::TolvaneStore>().reset();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto store = std::make_unique<tolvane::app::TolvaneStore>();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        store.reset();
    }
}

BENCHMARK(BM_BareQmlWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StudioWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StoreConstruction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    // Both windows render with the loop the studio picks for this machine.
    return tolvane::bench::runStudioBenchmarks<QGuiApplication>(argc, argv, [] {
        tolvane::app::platform::fitSceneGraphToSoftwareRasterizer();
        benchmark::RunSpecifiedBenchmarks();
    });
}
