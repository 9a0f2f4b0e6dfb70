// The consoles page in the studio's window. Switching to the consoles section until the frame that shows it is
// set beside switching to a section without a page, in the same run. Then, with the Game Boy demo running, the
// GUI thread's time for each frame the window presents with the whole page shown is set beside a window holding
// only the emulation canvas, in alternating rounds.
// Run it under a display: `taskset -c 2-7 xvfb-run -a build/bench/studio_consoles_page_bench`. Without a graphics
// processor both windows are drawn by Mesa's software rasteriser on the same processors as the GUI thread.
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

#include <iostream>
#include <memory>
#include <string>

#include "app/emulation/ZentarisCanvas.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/engine/AppModel.h"
#include "app/sections/StudioSection.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "bench/StudioBenchmarkMain.h"
#include "bench/WallTimeComparison.h"

namespace {

using tolvane::app::StudioSection;
using tolvane::app::TolvaneStore;

constexpr int kMeasuredMilliseconds = 4000;
// A frame takes a fraction of a millisecond of the GUI thread, and on a virtual machine one round's ratio lands
// anywhere from half to twice the other side's; the median settles to a few per cent only over many rounds.
constexpr int kRounds = 25;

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

// A measure of one window: the GUI thread's time a frame, in milliseconds, and the frames presented; or why none
// could be taken.
struct FrameMeasure {
    double milliseconds = 0;
    int frames = 0;
    std::string failure;
};

// The demo plays on the consoles page of the studio's window.
FrameMeasure measureConsolesPage() {
    StudioWindow studio;
    if (studio.window == nullptr) return {0, 0, "the window showed no frame"};
    studio.switchTo(StudioSection::consoles);
    if (!waitForRunningDemo(*studio.store->zentaris())) return {0, 0, "the demo did not run on the page"};
    const auto [milliseconds, frames] = guiTimePerFrame(studio.window);
    return {milliseconds, frames, {}};
}

// The same demo on a host of its own, in a window that holds only the canvas.
FrameMeasure measureCanvasOnly() {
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
    if (window == nullptr) return {0, 0, component.errorString().toStdString()};
    engine->openDemo(QStringLiteral("gb"), true);
    if (!waitForRunningDemo(*engine)) return {0, 0, "the demo did not run in the canvas's window"};
    const auto [milliseconds, frames] = guiTimePerFrame(window);
    root.reset();
    store.reset();
    return {milliseconds, frames, {}};
}

// What the rounds measured, for the closing line.
tolvane::bench::AlternatingRounds measured;

// Each round measures the page and then the canvas alone, or the other way round, each in a window made for
// it: on a machine whose speed drifts over seconds (a virtual machine sharing its host), a block of page
// measures and then a block of canvas measures would compare two different machines. The iteration time is the
// page's.
void BM_GuiTimePerFrameConsolesPageAgainstCanvasOnly(benchmark::State& state) {
    measured = {};
    for (auto _ : state) {
        const bool pageFirst = measured.oursFirst();
        const FrameMeasure first = pageFirst ? measureConsolesPage() : measureCanvasOnly();
        const FrameMeasure second = pageFirst ? measureCanvasOnly() : measureConsolesPage();
        const FrameMeasure& page = pageFirst ? first : second;
        const FrameMeasure& canvas = pageFirst ? second : first;
        for (const FrameMeasure* side : {&page, &canvas}) {
            if (!side->failure.empty()) return state.SkipWithError(side->failure.c_str());
            if (side->frames == 0) return state.SkipWithError("a window presented no frame");
        }
        state.SetIterationTime(page.milliseconds / 1000.0);
        state.counters["page_frames"] = page.frames;
        state.counters["canvas_frames"] = canvas.frames;
        measured.add(page.milliseconds, canvas.milliseconds);
    }
    state.counters["canvas_only_ms"] = measured.theirsMedian();
}

void printFrameComparison() {
    if (measured.empty()) return;
    std::cout << "GUI time a frame: " << measured.summary("consoles page", "canvas alone", "under 1.10x", 3)
              << std::endl;
}

BENCHMARK(BM_SwitchToConsolesUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SwitchToEmptySectionUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GuiTimePerFrameConsolesPageAgainstCanvasOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRounds);

}  // namespace

int main(int argc, char** argv) {
    return tolvane::bench::runStudioBenchmarks<QGuiApplication>(argc, argv, [] {
        benchmark::RunSpecifiedBenchmarks();
        printFrameComparison();
    });
}
