// The consoles page in the studio's window. Switching to the consoles section until the frame that shows it is
// set beside switching to a section without a page, in the same run. Then, with the Game Boy demo running, the
// GUI thread's time for each frame the window presents with the whole page shown is set beside a window holding
// only the emulation canvas, over the same emulation host.
// Run it under a display, pinned to a core: `taskset -c 2 xvfb-run -a build/bench/studio_consoles_page_bench`.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <time.h>

#include <memory>

#include "app/emulation/ZentarisCanvas.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/model/AppModel.h"
#include "app/shell/StudioShell.h"
#include "app/store/StudioSection.h"
#include "app/store/TolvaneStore.h"
#include "bench/StudioBenchmarkMain.h"

namespace {

using tolvane::app::StudioSection;
using tolvane::app::TolvaneStore;

constexpr int kMeasuredMilliseconds = 4000;

// Runs the event loop until `window` has swapped its next frame; false after 20 s.
bool waitForNextFrame(QQuickWindow* window) {
    if (window == nullptr) return false;
    QEventLoop loop;
    bool swapped = false;
    const QMetaObject::Connection done = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    window->update();
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(done);
    return swapped;
}

// Runs the event loop until `engine` runs a session that has drawn a frame; false after 20 s.
bool waitForRunningDemo(const tolvane::app::emulation::ZentarisEngine& engine) {
    QElapsedTimer waited;
    waited.start();
    while (!(engine.isRunning() && engine.hasRenderedFrame()) && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return engine.isRunning() && engine.hasRenderedFrame();
}

// The CPU time the calling thread has used, in seconds.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs the event loop for a while and counts the frames `window` presents; answers the GUI thread's CPU time a
// frame, in milliseconds, and the frames presented.
std::pair<double, int> guiTimePerFrame(QQuickWindow* window) {
    int frames = 0;
    const QMetaObject::Connection counted =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    QEventLoop loop;
    QTimer::singleShot(kMeasuredMilliseconds, &loop, &QEventLoop::quit);
    const double start = threadSeconds();
    loop.exec();
    const double spent = threadSeconds() - start;
    QObject::disconnect(counted);
    return {frames > 0 ? spent * 1000.0 / frames : 0.0, frames};
}

// The studio's window over a store of its own, shown and settled: the engine detection that starts the program
// has ended, as it has in a user's window, so its bar's spinner no longer turns.
struct StudioWindow {
    std::unique_ptr<TolvaneStore> store = std::make_unique<TolvaneStore>();
    std::unique_ptr<tolvane::app::StudioShell> shell = std::make_unique<tolvane::app::StudioShell>(*store);
    QQuickWindow* window = nullptr;

    StudioWindow() {
        bool detected = false;
        store->appModel()->bootstrap([&detected] { detected = true; });
        QElapsedTimer waited;
        waited.start();
        while (!detected && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (detected && shell->show()) window = qobject_cast<QQuickWindow*>(shell->window());
        waitForNextFrame(window);
    }
    ~StudioWindow() {
        shell.reset();
        store.reset();
    }
    // Selects `section` and waits for the frame that shows it; the seconds it took, or a negative number.
    double switchTo(StudioSection section) {
        QElapsedTimer clock;
        clock.start();
        store->setSelectedSection(section);
        if (!waitForNextFrame(window)) return -1;
        return static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }
};

// Each iteration starts on a section without a page (iPhone & Streaming) and switches to `target`.
void timeSwitches(benchmark::State& state, StudioSection target) {
    StudioWindow studio;
    if (studio.window == nullptr) return state.SkipWithError("the window showed no frame");
    // The first showing of a page loads its module: untimed, so the figure is a user's later visits.
    studio.switchTo(target);
    for (auto _ : state) {
        if (studio.switchTo(StudioSection::remote) < 0) return state.SkipWithError("no frame after leaving");
        const double seconds = studio.switchTo(target);
        if (seconds < 0) return state.SkipWithError("no frame after switching");
        state.SetIterationTime(seconds);
    }
}

void BM_SwitchToConsolesUntilShown(benchmark::State& state) { timeSwitches(state, StudioSection::consoles); }

void BM_SwitchToEmptySectionUntilShown(benchmark::State& state) { timeSwitches(state, StudioSection::webGames); }

// The demo plays on the consoles page of the studio's window.
void BM_GuiTimePerFrameConsolesPage(benchmark::State& state) {
    StudioWindow studio;
    if (studio.window == nullptr) return state.SkipWithError("the window showed no frame");
    studio.switchTo(StudioSection::consoles);
    auto* engine = studio.store->zentaris();
    if (!waitForRunningDemo(*engine)) return state.SkipWithError("the demo did not run");
    for (auto _ : state) {
        const auto [milliseconds, frames] = guiTimePerFrame(studio.window);
        state.SetIterationTime(milliseconds / 1000.0);
        state.counters["frames"] = frames;
    }
}

// The same demo on the same host, in a window that holds only the canvas.
void BM_GuiTimePerFrameCanvasOnly(benchmark::State& state) {
    auto store = std::make_unique<TolvaneStore>();
    auto* engine = store->zentaris();
    QQmlEngine qml;
    qml.addImportPath(tolvane::app::StudioShell::qmlImportFolder());
    tolvane::app::emulation::ZentarisCanvas::registerQmlType();
    QQmlComponent component(&qml);
    component.setData(
        "import QtQuick\nimport Tolvane.Emulation\nWindow { visible: true; width: 1180; height: 740;"
        " color: \"#1e1e1e\"; property alias sink: canvas.sink\n"
        " ZentarisCanvas { id: canvas; x: 16; y: 16; width: 480; height: 274 } }\n",
        QUrl());
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("sink"), QVariant::fromValue(static_cast<QObject*>(engine->frameSink()))}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (window == nullptr) return state.SkipWithError(component.errorString().toStdString().c_str());
    engine->openDemo(QStringLiteral("gb"), true);
    if (!waitForRunningDemo(*engine)) return state.SkipWithError("the demo did not run");
    for (auto _ : state) {
        const auto [milliseconds, frames] = guiTimePerFrame(window);
        state.SetIterationTime(milliseconds / 1000.0);
        state.counters["frames"] = frames;
    }
    root.reset();
    store.reset();
}

BENCHMARK(BM_SwitchToConsolesUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SwitchToEmptySectionUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GuiTimePerFrameConsolesPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GuiTimePerFrameCanvasOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return tolvane::bench::runStudioBenchmarks<QGuiApplication>(argc, argv); }
