// Redrawing the telemetry page's frame-rate timeline card after its data changed, offscreen: a three-hour run
// at one sample a second (10,800 samples with dips) drawn point for point, the same run through the page's
// reduction to what the plot's width can show, and a short run of 96 samples. An iteration is one change of the
// last run's figures and the next frame the card renders.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtCharts/QAbstractSeries>

#include <cmath>
#include <memory>
#include <vector>

#include "app/performance/TelemetryWorkspaceModel.h"
#include "app/shell/StudioShell.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"
#include "core/telemetry/TelemetrySummary.h"

namespace {

using namespace tolvane::app;

constexpr int kLongRun = 10'800;
constexpr int kShortRun = 96;

// A run that wanders around 70 FPS with a deep dip every 97 samples and a spike every 1,009; `phase` moves the
// pattern, so every change gives the chart new data.
std::vector<double> seededTimeline(int samples, int phase) {
    std::vector<double> timeline;
    timeline.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const int at = i + phase;
        double fps = 70 + 8 * std::sin(at * 0.05) + 3 * std::sin(at * 0.71);
        if (at % 97 == 0) fps = 18 + at % 7;
        if (at % 1'009 == 0) fps = 140;
        timeline.push_back(fps);
    }
    return timeline;
}

tolvane::telemetry::TelemetrySummary summary(int samples, int phase) {
    tolvane::telemetry::TelemetrySummary result;
    result.averageFPS = 70;
    result.medianFPS = 70;
    result.low1FPS = 30;
    result.low01FPS = 20;
    result.frameCount = static_cast<std::uint64_t>(samples) * 70;
    result.fpsTimeline = seededTimeline(samples, phase);
    return result;
}

// The card over the page's model, or over a stand-in that hands every call to the page's model but draws the
// timeline for a plot wide enough to give every sample its own point: the page without its reduction.
constexpr const char* kCardScene = R"(
import QtQuick
import Tolvane.Performance
Item {
    id: scene
    required property var pageModel
    required property bool everyPoint
    width: 1100
    height: 400
    QtObject {
        id: unreduced
        readonly property real timelineCeiling: scene.pageModel.timelineCeiling
        readonly property int timelineSampleCount: scene.pageModel.timelineSampleCount
        signal changed()
        function drawTimeline(line, areaUpper, plotWidth) { scene.pageModel.drawTimeline(line, areaUpper, 1e9) }
    }
    Connections {
        target: scene.pageModel
        function onChanged() { unreduced.changed() }
    }
    FpsTimelineCard { width: scene.width; model: scene.everyPoint ? unreduced : scene.pageModel }
}
)";

struct Workspace {
    TolvaneStore store;
    std::unique_ptr<TelemetryWorkspaceModel> model = makeTelemetryWorkspaceModel(store);
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> scene;

    explicit Workspace(bool everyPoint) {
        engine.addImportPath(StudioShell::qmlImportFolder());
        QQmlComponent component(&engine);
        component.setData(kCardScene, QUrl());
        scene.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("pageModel"), QVariant::fromValue(static_cast<QObject*>(model.get()))},
             {QStringLiteral("everyPoint"), everyPoint}})));
        window.resize(1180, 420);
        if (scene) scene->setParentItem(window.contentItem());
        window.show();
    }
    ~Workspace() { scene.reset(); }
};

// Changes the run `phase` times over, each change followed by the frame that shows it.
void redraws(benchmark::State& state, int samples, bool everyPoint) {
    Workspace shown(everyPoint);
    if (!shown.scene) {
        state.SkipWithError("the timeline card did not load");
        return;
    }
    // Data for every iteration up front, so the figure holds the chart's work and not the seeding.
    std::vector<tolvane::telemetry::TelemetrySummary> runs;
    for (int phase = 0; phase < 8; ++phase) runs.push_back(summary(samples, phase * 13));
    Histories* histories = shown.store.histories();
    histories->setLatestTelemetry(runs[7]);
    shown.window.grabWindow();
    int turn = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        histories->setLatestTelemetry(runs[static_cast<std::size_t>(turn++ % 8)]);
        const QImage frame = shown.window.grabWindow();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // The points the card's curve holds after the last change: the figure is only worth something when it drew.
    QObject* chart = shown.scene->findChild<QObject*>(QStringLiteral("timelineChart"));
    QAbstractSeries* curve = nullptr;
    if (chart) {
        QMetaObject::invokeMethod(chart, "series", Q_RETURN_ARG(QAbstractSeries*, curve),
                                  Q_ARG(QString, QStringLiteral("FPS")));
    }
    const int points = curve ? curve->property("count").toInt() : 0;
    if (points < 2) state.SkipWithError("the timeline card drew no curve");
    state.counters["points"] = points;
    state.counters["samples"] = samples;
}

void BM_TimelineRedraw_AllPoints(benchmark::State& state) { redraws(state, kLongRun, true); }
void BM_TimelineRedraw_Reduced(benchmark::State& state) { redraws(state, kLongRun, false); }
void BM_TimelineRedraw_Short(benchmark::State& state) { redraws(state, kShortRun, false); }

BENCHMARK(BM_TimelineRedraw_AllPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TimelineRedraw_Reduced)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TimelineRedraw_Short)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // A private home: the store reads and writes nothing of the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The charts draw through Graphics View, which needs the widgets' application object.
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane Studio"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
