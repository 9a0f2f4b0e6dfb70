#include "app/performance/TelemetryWorkspaceModel.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "app/shell/WorkspacePageModels.h"
#include "core/telemetry/TelemetrySummary.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/app/support/WindowGolden.h"

namespace tolvane::app {
namespace {

using testing::mapTexts;

telemetry::TelemetrySummary summary(double average, std::uint64_t frames = 12'345) {
    telemetry::TelemetrySummary result;
    result.averageFPS = average;
    result.medianFPS = 60;
    result.low1FPS = 30;
    result.low01FPS = std::nan("");
    result.framesOver16msPct = 10;
    result.framesOver33msPct = 10.5;
    result.frameCount = frames;
    result.buckets = {{std::string(telemetry::kBucketLabels[0]), 0, 0},
                      {std::string(telemetry::kBucketLabels[1]), 9'000, 72.9},
                      {std::string(telemetry::kBucketLabels[2]), 3'345, 27.1},
                      {"odd", 0, 0}};
    result.fpsTimeline = {58, 61, 100};
    result.recordedAtUnix = 1'797'000'000;
    return result;
}

telemetry::RunSessionRecord record(double average, const char* game) {
    return {model::Uuid::random(), 570, game, "CrossOver · Steam", "2560x1440 · FSR 2 Quality · High",
            summary(average)};
}

class TelemetryWorkspaceModelTest : public testing::LibraryFixture {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    testing::NoStoredProfile noStoredProfile;
    TolvaneStore store{sources()};
};

TEST_F(TelemetryWorkspaceModelTest, WithoutARunThereAreNoFiguresOnlyTheHistory) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    EXPECT_FALSE(model.hasTelemetry());
    EXPECT_EQ(model.headerBadge(), "");
    EXPECT_TRUE(model.kpiCards().isEmpty());
    EXPECT_FALSE(model.showsAdvice());
    EXPECT_EQ(model.timelineCeiling(), 75);
    EXPECT_TRUE(model.timelineCurve(800).empty());
    EXPECT_EQ(model.sessionCountText(), "0 sessions");
}

TEST_F(TelemetryWorkspaceModelTest, FiguresCarryTheirBandsAndFixedFormats) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    QSignalSpy changed(&model, &TelemetryWorkspaceModel::changed);
    store.histories()->setLatestTelemetry(summary(59.96));
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(model.hasTelemetry());
    EXPECT_EQ(mapTexts(model.kpiCards(), "value"), QStringList({"60.0", "60.0", "30.0", "nan", "10.0%", "10.5%"}));
    EXPECT_EQ(mapTexts(model.kpiCards(), "tint"), QStringList({"teal", "green", "orange", "red", "green", "red"}));
    EXPECT_EQ(model.steadyFramesText(), "12,345 steady frames");
    EXPECT_TRUE(model.headerBadge().startsWith("12,345 frames · "));
    EXPECT_EQ(mapTexts(model.tiers(), "name"), QStringList({"120+ FPS", "60–120 FPS", "30–60 FPS", "<30 FPS"}));
    EXPECT_EQ(mapTexts(model.tiers(), "percentText"), QStringList({"0.0%", "72.9%", "27.1%", "0.0%"}));
    EXPECT_EQ(mapTexts(model.tiers(), "percentTint"), QStringList({"secondary", "green", "orange", "secondary"}));
    EXPECT_EQ(mapTexts(model.tiers(), "countText"), QStringList({"(0)", "(9,000)", "(3,345)", "(0)"}));
    EXPECT_EQ(model.timelineCeiling(), 115);
}

TEST_F(TelemetryWorkspaceModelTest, CountsFollowTheLocaleWhileRatesKeepTheirPoint) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    store.histories()->setLatestTelemetry(summary(59.9));
    EXPECT_EQ(model.steadyFramesText(), "12.345 steady frames");
    EXPECT_EQ(mapTexts(model.kpiCards(), "value")[0], "59.9");
}

TEST_F(TelemetryWorkspaceModelTest, AdviceAppearsOnlyBelow45AndPreviewsTheSaferProfile) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    for (const double average : {45.0, 0.0, std::nan("")}) {
        store.histories()->setLatestTelemetry(summary(average));
        EXPECT_FALSE(model.showsAdvice()) << average;
    }
    store.histories()->setLatestTelemetry(summary(44.9));
    ASSERT_TRUE(model.showsAdvice());
    EXPECT_TRUE(model.adviceReason().startsWith("The last run averaged 44.9 FPS"));
    // Without a tuned profile the preview starts from the assumed one (1440p High): down to 1080p.
    EXPECT_EQ(mapTexts(model.adviceChips(), "value"), QStringList({"1920x1080", "FSR 2 Performance", "Low"}));
    EXPECT_FALSE(model.canApplyAdvice());
    EXPECT_EQ(model.adviceNote(),
              "Select a supported auto-configured game in Game Library to write this tuned profile automatically.");
}

TEST_F(TelemetryWorkspaceModelTest, WithATargetTheNoteIsTheOptimizersMessage) {
    scan.games = {testing::steamGame(570, "Dota 2")};
    makeTunable(570);
    rescan(store);
    store.optimizer()->setSelectedGame(store.steamLibrary()->games().front());
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    store.histories()->setLatestTelemetry(summary(20));
    ASSERT_TRUE(model.canApplyAdvice());
    store.optimizer()->setMessage("");
    EXPECT_EQ(model.adviceNote(), "");
    store.optimizer()->setMessage("Done in 3 seconds.");
    EXPECT_EQ(model.adviceNote(), "Done in 3 seconds.");
}

TEST_F(TelemetryWorkspaceModelTest, SessionRowsAreColouredByTheirUnroundedAverage) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    store.histories()->setRunHistory({record(59.96, "Dota 2")});
    EXPECT_EQ(model.sessionCountText(), "1 session");
    const QVariantList rows = model.sessionRows();
    EXPECT_EQ(mapTexts(rows, "average"), QStringList({"60.0 FPS"}));
    EXPECT_EQ(mapTexts(rows, "averageTint"), QStringList({"teal"}));
    EXPECT_EQ(mapTexts(rows, "low1"), QStringList({"30.0 FPS"}));
    EXPECT_TRUE(mapTexts(rows, "detail")[0].startsWith("2560x1440 · FSR 2 Quality · High · 12,345 frames · "));
    store.histories()->setRunHistory({record(61, "A"), record(20, "B")});
    EXPECT_EQ(model.sessionCountText(), "2 sessions");
    EXPECT_EQ(mapTexts(model.sessionRows(), "averageTint"), QStringList({"green", "red"}));
}

TEST_F(TelemetryWorkspaceModelTest, TimelineCurveFollowsThePlotWidth) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    telemetry::TelemetrySummary longRun = summary(50);
    longRun.fpsTimeline.assign(10'800, 60.0);
    longRun.fpsTimeline[5'000] = 9.0;
    store.histories()->setLatestTelemetry(longRun);
    const auto curve = model.timelineCurve(1'000);
    // 500 points at most before smoothing, four segments between neighbours after it.
    EXPECT_LE(curve.size(), 500U * 4);
    EXPECT_TRUE(
        std::any_of(curve.begin(), curve.end(), [](const auto& point) { return point.x == 5'001 && point.y == 9.0; }));
}

TEST_F(TelemetryWorkspaceModelTest, RefreshRunsOneAtATime) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    QSignalSpy refreshing(&model, &TelemetryWorkspaceModel::isRefreshingChanged);
    model.refresh();
    EXPECT_TRUE(model.isRefreshing());
    model.refresh();
    EXPECT_EQ(refreshing.count(), 1);
    ASSERT_TRUE(refreshing.wait(10000));
    EXPECT_FALSE(model.isRefreshing());
}

// The point at which the timeline chart draws `value` on its rule `series`, at the rule's trailing end. The chart's
// methods take and give its series by their own type, named here so the test needs no chart headers.
QPointF pointOnRule(QQuickItem* chart, const char* series, double value) {
    QObject* rule = nullptr;
    QMetaObject::invokeMethod(chart, "series", QGenericReturnArgument("QAbstractSeries*", &rule),
                              Q_ARG(QString, QString::fromLatin1(series)));
    QObject* axisX = nullptr;
    QMetaObject::invokeMethod(chart, "axisX", QGenericReturnArgument("QAbstractAxis*", &axisX),
                              QGenericArgument("QAbstractSeries*", &rule));
    QPointF point;
    if (rule == nullptr || axisX == nullptr) return point;
    QMetaObject::invokeMethod(chart, "mapToPosition", Q_RETURN_ARG(QPointF, point),
                              Q_ARG(QPointF, QPointF(axisX->property("max").toDouble(), value)),
                              QGenericArgument("QAbstractSeries*", &rule));
    return point;
}

// A run that the store publishes with a higher scale, as a refresh does, moves the rules' labels with their rules:
// each stands just above its rule at the plot's trailing end. From 0–115 to 0–153 the axis's labels keep their
// width, so the plot area stays as it was and only the scale moves.
TEST_F(TelemetryWorkspaceModelTest, TheRulesLabelsFollowARaisedScale) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    telemetry::TelemetrySummary run = summary(50);
    run.fpsTimeline = {58, 61, 100};
    store.histories()->setLatestTelemetry(run);
    tolvane::testing::GoldenScene scene;
    ASSERT_TRUE(scene.show("import QtQuick\nimport Tolvane.Performance\nTelemetryWorkspaceView { reduceMotion: true }",
                           {{"model", QVariant::fromValue(&model)}}, 1180, 900));
    QQuickItem* chart = scene.find(QStringLiteral("timelineChart"));
    ASSERT_NE(chart, nullptr);
    struct Rule {
        const char* label;
        const char* series;
        double value;
    };
    const Rule rules[] = {{"targetRuleLabel", "60 FPS Target", 60}, {"floorRuleLabel", "30 FPS Floor", 30}};
    const auto onItsRule = [&](const Rule& rule) {
        QQuickItem* label = scene.find(QString::fromLatin1(rule.label));
        if (label == nullptr) return false;
        const QPointF at = pointOnRule(chart, rule.series, rule.value);
        return std::abs(label->y() - (at.y() - label->height() - 2)) < 0.5 &&
               std::abs(label->x() + label->width() - at.x()) < 0.5;
    };
    for (const Rule& rule : rules) EXPECT_TRUE(QTest::qWaitFor([&] { return onItsRule(rule); })) << rule.label;
    const double before = pointOnRule(chart, "60 FPS Target", 60).y();

    run.fpsTimeline = {58, 61, 133};
    store.histories()->setLatestTelemetry(run);
    ASSERT_EQ(model.timelineCeiling(), 153);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pointOnRule(chart, "60 FPS Target", 60).y() > before + 10; }));
    for (const Rule& rule : rules) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return onItsRule(rule); }, 2000)) << rule.label;
    }
    scene.expectNoWarnings();
}

}  // namespace
}  // namespace tolvane::app
