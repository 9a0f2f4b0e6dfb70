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

#include <atomic>
#include <memory>
#include <optional>

#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "bench/StudioBenchmarkMain.h"

namespace {

// Runs the event loop until `window` has swapped its first frame and answers when, on `clock`; nothing after 20 s.
// The moment is taken where the swap is announced, on whichever thread renders: a frame the window draws next may
// already be waiting in the event queue, and is not part of the first.
std::optional<qint64> waitForFirstFrame(QQuickWindow* window, const QElapsedTimer& clock) {
    if (window == nullptr) return std::nullopt;
    QEventLoop loop;
    std::atomic<qint64> swappedAt{-1};
    const QMetaObject::Connection swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            qint64 none = -1;
            if (!swappedAt.compare_exchange_strong(none, clock.nsecsElapsed())) return;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(swapped);
    if (swappedAt < 0) return std::nullopt;
    return swappedAt.load();
}

// One window shown from nothing; it is closed when this goes away, after the clock has stopped.
struct Showing {
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<tolvane::app::TolvaneStore> store;
    std::unique_ptr<tolvane::app::StudioShell> shell;
    // When the first frame was swapped, on the clock of the showing.
    std::optional<qint64> framedAt;

    ~Showing() {
        shell.reset();
        store.reset();
        engine.reset();
    }
};

void showBareWindow(Showing& showing, const QElapsedTimer& clock) {
    showing.engine = std::make_unique<QQmlApplicationEngine>();
    showing.engine->loadData(
        "import QtQuick\nWindow { visible: true; width: 1180; height: 740; color: \"#1e1e1e\" }\n");
    showing.framedAt = waitForFirstFrame(qobject_cast<QQuickWindow*>(showing.engine->rootObjects().value(0)), clock);
}

void showStudioWindow(Showing& showing, const QElapsedTimer& clock) {
    showing.store = std::make_unique<tolvane::app::TolvaneStore>();
    showing.shell = std::make_unique<tolvane::app::StudioShell>(*showing.store);
    if (showing.shell->show()) {
        showing.framedAt = waitForFirstFrame(qobject_cast<QQuickWindow*>(showing.shell->window()), clock);
    }
}

// The first showing in the process also loads what every later window shares (plugins, fonts, the scene
// graph): it runs once untimed before the timed ones, on each side, so neither figure carries it.
void timeShowings(benchmark::State& state, void (*show)(Showing&, const QElapsedTimer&)) {
    {
        Showing warmUp;
        QElapsedTimer clock;
        clock.start();
        show(warmUp, clock);
        if (!warmUp.framedAt) state.SkipWithError("the window showed no frame");
    }
    for (auto _ : state) {
        Showing showing;
        QElapsedTimer clock;
        clock.start();
        show(showing, clock);
        if (!showing.framedAt) {
            state.SkipWithError("the window showed no frame");
            break;
        }
        state.SetIterationTime(static_cast<double>(*showing.framedAt) / 1e9);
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
