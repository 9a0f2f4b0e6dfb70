/*
 * Tests the model behind the telemetry page, mostly without drawing it. A test builds the model
 * over the fixture's shared objects, publishes a run or a list of sessions through the histories,
 * and reads back the texts, tints and curve the model derives from them. Advice also depends on
 * the optimizer, which runs here on a scripted runtime. The last test shows the real page and
 * measures where the chart puts its rules, since the labels have to follow a change of scale.
 */
#include "app/performance/TelemetryWorkspaceModel.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "app/crossover/BottleSwitches.h"
#include "app/crossover/EngineBottles.h"
#include "app/crossover/HUDSettings.h"
#include "app/diagnostics/DiagnosticsActions.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "app/performance/Histories.h"
#include "core/telemetry/TelemetrySummary.h"
#include "tests/app/library/SteamGames.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/app/support/WindowGolden.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

using testing::mapTexts;

// The values sit on or near limits on purpose: 10% over 16 ms is the last green share, 10.5% over
// 33 ms is just red, and the 0.1% low is NaN to show how a missing figure is drawn. The bucket
// counts 9,000 and 3,345 add up to the default 12,345 frames, which gives the 72.9% and 27.1%. The
// label "odd" matches no tier and so tests the fallback. The highest timeline sample, 100, leads
// to a ceiling of 115.
telemetry::TelemetrySummary telemetryAveraging(double average, std::uint64_t frames = 12'345) {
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

// Each record gets an identifier of its own, so two records in one list differ even with equal
// figures.
telemetry::RunSessionRecord record(double average, const char* game) {
    return {model::Uuid::random(),      570, game, "CrossOver · Steam", "2560x1440 · FSR 2 Quality · High",
            telemetryAveraging(average)};
}

// The page's model over its own optimizer (a scripted runtime whose targets are files of a temporary folder),
// archive, bottle switches and support actions; a refresh ends on the next turn of the event loop.
class TelemetryWorkspaceModelTest : public ::testing::Test {
protected:
    // The default locale belongs to the whole process. The tests expect US grouping such as
    // 12,345, and TearDown puts the C locale back so that later tests do not inherit it.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The last argument stands in for the work of a refresh. It hands `done` to a zero timer
    // instead of calling it, so a refresh stays in progress until the event loop turns and a test
    // can look at the model in between.
    std::unique_ptr<TelemetryWorkspaceModel> makeModel() {
        return std::make_unique<TelemetryWorkspaceModel>(
            optimizer, histories, switches, support,
            [](std::function<void()> done) { QTimer::singleShot(0, [done = std::move(done)] { done(); }); });
    }

    // Registers a settings target for the game with the scripted runtime. The settings file is
    // only named here, not created.
    void makeTunable(std::uint32_t appID) {
        runtime->targets[appID] = optimize::SettingsTarget{appID, "Tuned", folder.path() / "settings.ini",
                                                           patchers::ConfigFormat::unrealINI, true};
    }

    // Runs while the fixture's members are still being built, as the initializer of `switches`. It
    // hands out the addresses of `hud` and `bottles` and a callback that reads `folder`, so those
    // three have to stay declared above `switches`: they are then built before it and destroyed
    // after it.
    BottleSwitches::Sources switchesSources() {
        BottleSwitches::Sources sources;
        sources.bottleConfig = [this] { return folder.path() / "bottle/cxbottle.conf"; };
        sources.hudSettings = &hud;
        sources.bottles = &bottles;
        return sources;
    }

    ::tolvane::testing::TempDir folder;
    testing::NoStoredProfile noStoredProfile;
    SteamLibrary library;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    // Takes the runtime and the library declared above it, so the order of these members matters
    // too.
    optimize::OptimizerModel optimizer{runtime, library};
    Histories histories;
    HUDSettings hud{[this] { return folder.path() / "hud/cxbottle.conf"; }};
    EngineBottles bottles;
    BottleSwitches switches{switchesSources()};
    diagnostics::DiagnosticsActions support{diagnostics::DiagnosticsActions::Sources{}};
};

// The ceiling still has its floor of 75 with no samples, so the scale has a height even when there
// is nothing to plot.
TEST_F(TelemetryWorkspaceModelTest, WithoutARunThereAreNoFiguresOnlyTheHistory) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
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
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
    TelemetryWorkspaceModel& model = *made;
    QSignalSpy changed(&model, &TelemetryWorkspaceModel::changed);
    histories.setLatestTelemetry(telemetryAveraging(59.96));
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(model.hasTelemetry());
    // The order is average, median, 1% low, 0.1% low, share over 16 ms, share over 33 ms. The
    // first two cards both read 60.0, but the average is really 59.96 and so is teal where the
    // median is green. The missing 0.1% low prints as "nan" in red.
    EXPECT_EQ(mapTexts(model.kpiCards(), "value"), QStringList({"60.0", "60.0", "30.0", "nan", "10.0%", "10.5%"}));
    EXPECT_EQ(mapTexts(model.kpiCards(), "tint"), QStringList({"teal", "green", "orange", "red", "green", "red"}));
    EXPECT_EQ(model.steadyFramesText(), "12,345 steady frames");
    EXPECT_TRUE(model.headerBadge().startsWith("12,345 frames · "));
    // The bucket labelled "odd" turns up as the slowest tier. A tier with no frames has its
    // percentage in the secondary tint instead of its own colour.
    EXPECT_EQ(mapTexts(model.tiers(), "name"), QStringList({"120+ FPS", "60–120 FPS", "30–60 FPS", "<30 FPS"}));
    EXPECT_EQ(mapTexts(model.tiers(), "percentText"), QStringList({"0.0%", "72.9%", "27.1%", "0.0%"}));
    EXPECT_EQ(mapTexts(model.tiers(), "percentTint"), QStringList({"secondary", "green", "orange", "secondary"}));
    EXPECT_EQ(mapTexts(model.tiers(), "countText"), QStringList({"(0)", "(9,000)", "(3,345)", "(0)"}));
    EXPECT_EQ(model.timelineCeiling(), 115);
}

TEST_F(TelemetryWorkspaceModelTest, CountsFollowTheLocaleWhileRatesKeepTheirPoint) {
    // German groups thousands with a point and writes decimals with a comma, so 12.345 shows that
    // counts follow the locale and 59.9 shows that rates do not.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
    TelemetryWorkspaceModel& model = *made;
    histories.setLatestTelemetry(telemetryAveraging(59.9));
    EXPECT_EQ(model.steadyFramesText(), "12.345 steady frames");
    EXPECT_EQ(mapTexts(model.kpiCards(), "value")[0], "59.9");
}

TEST_F(TelemetryWorkspaceModelTest, AdviceAppearsOnlyBelow45AndPreviewsTheSaferProfile) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
    TelemetryWorkspaceModel& model = *made;
    // Exactly 45 is fast enough, while 0 and NaN mean there is no usable average. None of them may
    // be taken for a slow run.
    for (const double average : {45.0, 0.0, std::nan("")}) {
        histories.setLatestTelemetry(telemetryAveraging(average));
        EXPECT_FALSE(model.showsAdvice()) << average;
    }
    histories.setLatestTelemetry(telemetryAveraging(44.9));
    ASSERT_TRUE(model.showsAdvice());
    EXPECT_TRUE(model.adviceReason().startsWith("The last run averaged 44.9 FPS"));
    // Without a tuned profile the preview starts from the assumed one (1440p High): down to 1080p.
    EXPECT_EQ(mapTexts(model.adviceChips(), "value"), QStringList({"1920x1080", "FSR 2 Performance", "Low"}));
    EXPECT_FALSE(model.canApplyAdvice());
    EXPECT_EQ(model.adviceNote(),
              "Select a supported auto-configured game in Game Library to write this tuned profile automatically.");
}

TEST_F(TelemetryWorkspaceModelTest, WithATargetTheNoteIsTheOptimizersMessage) {
    // The target is in the runtime before the game is selected, so whatever the selection looks up
    // is already there.
    makeTunable(570);
    optimizer.setSelectedGame(testing::steamGame(570, "Dota 2"));
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
    TelemetryWorkspaceModel& model = *made;
    histories.setLatestTelemetry(telemetryAveraging(20));
    ASSERT_TRUE(model.canApplyAdvice());
    // An empty message gives an empty note. It must not bring back the hint to select a supported
    // game, because one is selected.
    optimizer.setMessage("");
    EXPECT_EQ(model.adviceNote(), "");
    optimizer.setMessage("Done in 3 seconds.");
    EXPECT_EQ(model.adviceNote(), "Done in 3 seconds.");
}

TEST_F(TelemetryWorkspaceModelTest, SessionRowsAreColouredByTheirUnroundedAverage) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
    TelemetryWorkspaceModel& model = *made;
    // The text rounds 59.96 to 60.0 FPS, but the tint comes from the stored average and stays
    // teal, as on the card for the same rate.
    histories.setRunHistory({record(59.96, "Dota 2")});
    EXPECT_EQ(model.sessionCountText(), "1 session");
    const QVariantList rows = model.sessionRows();
    EXPECT_EQ(mapTexts(rows, "average"), QStringList({"60.0 FPS"}));
    EXPECT_EQ(mapTexts(rows, "averageTint"), QStringList({"teal"}));
    EXPECT_EQ(mapTexts(rows, "low1"), QStringList({"30.0 FPS"}));
    EXPECT_TRUE(mapTexts(rows, "detail")[0].startsWith("2560x1440 · FSR 2 Quality · High · 12,345 frames · "));
    // Setting the history replaces the whole list: the earlier session is gone and the count is 2,
    // not 3.
    histories.setRunHistory({record(61, "A"), record(20, "B")});
    EXPECT_EQ(model.sessionCountText(), "2 sessions");
    EXPECT_EQ(mapTexts(model.sessionRows(), "averageTint"), QStringList({"green", "red"}));
}

TEST_F(TelemetryWorkspaceModelTest, TimelineCurveFollowsThePlotWidth) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
    TelemetryWorkspaceModel& model = *made;
    telemetry::TelemetrySummary longRun = telemetryAveraging(50);
    longRun.fpsTimeline.assign(10'800, 60.0);
    longRun.fpsTimeline[5'000] = 9.0;
    histories.setLatestTelemetry(longRun);
    // At 1,000 pixels wide the plot keeps up to 500 points. Smoothing makes those 4 * 499 + 1 =
    // 1,997, within the limit of 2,000 checked here.
    const auto curve = model.timelineCurve(1'000);
    // 500 points at most before smoothing, four segments between neighbours after it.
    EXPECT_LE(curve.size(), 500U * 4);
    // The single dip at index 5,000 must survive both thinning and smoothing, at x 5,001 because
    // samples are numbered from 1.
    EXPECT_TRUE(
        std::any_of(curve.begin(), curve.end(), [](const auto& point) { return point.x == 5'001 && point.y == 9.0; }));
}

TEST_F(TelemetryWorkspaceModelTest, RefreshRunsOneAtATime) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
    TelemetryWorkspaceModel& model = *made;
    QSignalSpy refreshing(&model, &TelemetryWorkspaceModel::isRefreshingChanged);
    model.refresh();
    EXPECT_TRUE(model.isRefreshing());
    // The first refresh cannot have ended yet, as its timer needs the event loop. This call
    // therefore meets a refresh in progress and has to be ignored: the signal count stays at 1.
    model.refresh();
    EXPECT_EQ(refreshing.count(), 1);
    // Waiting turns the event loop, which lets the timer call `done`. The second signal is the
    // flag going back to false.
    ASSERT_TRUE(refreshing.wait(10000));
    EXPECT_FALSE(model.isRefreshing());
}

// The point at which the timeline chart draws `value` on its rule `series`, at the rule's trailing end. The chart's
// methods take and give its series by their own type, named here so the test needs no chart headers.
QPointF pointOnRule(QQuickItem* chart, const char* series, double value) {
    // The results are kept as plain QObject pointers but passed under the chart's own type names,
    // since the meta-object system matches arguments and return values by name.
    QObject* rule = nullptr;
    QMetaObject::invokeMethod(chart, "series", QGenericReturnArgument("QAbstractSeries*", &rule),
                              Q_ARG(QString, QString::fromLatin1(series)));
    QObject* axisX = nullptr;
    QMetaObject::invokeMethod(chart, "axisX", QGenericReturnArgument("QAbstractAxis*", &axisX),
                              QGenericArgument("QAbstractSeries*", &rule));
    QPointF point;
    // If the rule or its axis is not found, the default point (0, 0) is returned.
    if (rule == nullptr || axisX == nullptr) return point;
    // The largest x on the axis is the right-hand end of the rule, so the result carries both the
    // height of the rule and the edge its label lines up with.
    QMetaObject::invokeMethod(chart, "mapToPosition", Q_RETURN_ARG(QPointF, point),
                              Q_ARG(QPointF, QPointF(axisX->property("max").toDouble(), value)),
                              QGenericArgument("QAbstractSeries*", &rule));
    return point;
}

// A run published with a higher scale, as a refresh does, moves the rules' labels with their rules:
// each stands just above its rule at the plot's trailing end. From 0–115 to 0–153 the axis's labels keep their
// width, so the plot area stays as it was and only the scale moves.
TEST_F(TelemetryWorkspaceModelTest, TheRulesLabelsFollowARaisedScale) {
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeModel();
    TelemetryWorkspaceModel& model = *made;
    telemetry::TelemetrySummary run = telemetryAveraging(50);
    run.fpsTimeline = {58, 61, 100};
    histories.setLatestTelemetry(run);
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
    // True when the label's lower edge is 2 pixels above the rule and its right edge meets the
    // rule's end, each within half a pixel. A label that cannot be found counts as not in place,
    // so a waiting caller simply tries again.
    const auto onItsRule = [&](const Rule& rule) {
        QQuickItem* label = scene.find(QString::fromLatin1(rule.label));
        if (label == nullptr) return false;
        const QPointF at = pointOnRule(chart, rule.series, rule.value);
        return std::abs(label->y() - (at.y() - label->height() - 2)) < 0.5 &&
               std::abs(label->x() + label->width() - at.x()) < 0.5;
    };
    // Layout may settle over several turns of the event loop, so the position is polled instead of
    // read once.
    for (const Rule& rule : rules) EXPECT_TRUE(QTest::qWaitFor([&] { return onItsRule(rule); })) << rule.label;
    const double before = pointOnRule(chart, "60 FPS Target", 60).y();

    // 133 plus 15% is 152.95, which becomes the ceiling of 153 asserted below.
    run.fpsTimeline = {58, 61, 133};
    histories.setLatestTelemetry(run);
    ASSERT_EQ(model.timelineCeiling(), 153);
    // On the taller scale 60 falls from 60/115, about 52% of the plot's height, to 60/153, about
    // 39%, and y grows downwards. This wait has to come before the label checks: until the chart
    // has rescaled, the labels would still match the old rules and pass without having moved.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pointOnRule(chart, "60 FPS Target", 60).y() > before + 10; }));
    for (const Rule& rule : rules) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return onItsRule(rule); }, 2000)) << rule.label;
    }
    scene.expectNoWarnings();
}

}  // namespace
}  // namespace tolvane::app
