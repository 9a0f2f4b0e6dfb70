// The telemetry page drawn live over the real store after a run that left no HUD lines in Wine's output but a
// frame log of MangoHud's (one vkcube wrote on lavapipe): the empty page's Check Log reads it from where the app's
// folders put it, and the page shows the run and archives it.
#include <gtest/gtest.h>

#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <filesystem>
#include <functional>

#include "app/crossover/LaunchTelemetry.h"
#include "app/performance/TelemetryFigures.h"
#include "app/performance/TelemetryWorkspaceModel.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/text/LocaleTexts.h"
#include "core/telemetry/TelemetrySummary.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/support/WindowGolden.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

class TelemetryPageMangoHudRunTest : public testing::LibraryFixture {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The first item `item` draws (depth first, in drawing order) that is shown and passes `test`, or null.
    static const QQuickItem* shownItem(const QQuickItem* item, const std::function<bool(const QQuickItem*)>& test) {
        for (const QQuickItem* child : item->childItems()) {
            if (!child->isVisible()) continue;
            if (test(child)) return child;
            if (const QQuickItem* found = shownItem(child, test)) return found;
        }
        return nullptr;
    }

    // What the shown card of that title says, or "" when no such card is shown.
    QString shownCardValue(const char* title) const {
        const QQuickItem* card = shownItem(scene.scene(), [title](const QQuickItem* item) {
            return item->property("title").toString() == QString::fromUtf8(title) && item->property("value").isValid();
        });
        return card ? card->property("value").toString() : QString();
    }

    QString shownText(const char* name) const {
        const QQuickItem* item = shownItem(
            scene.scene(), [name](const QQuickItem* item) { return item->objectName() == QLatin1String(name); });
        return item ? item->property("text").toString() : QString();
    }

    void click(const char* name) {
        QQuickItem* item = scene.find(QString::fromLatin1(name));
        ASSERT_TRUE(item && item->isVisible()) << name;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    tolvane::testing::GoldenScene scene;
};

TEST_F(TelemetryPageMangoHudRunTest, ShowsTheFramesAndRatesOfMangoHudsFrameLog) {
    const tolvane::testing::ScopedEnv dataHome("XDG_DATA_HOME", folder.path().string());
    const std::string frameLog =
        tolvane::testing::readFile(fs::path(TOLVANE_SOURCE_DIR) / "fuzz/corpus/mangohud_log/vkcube-series06.csv");
    // The launch log is made as the run starts; MangoHud's frame log is written as it ends.
    folder.write("Tolvane/Logs/last-launch.log", "0024:fixme:vulkan:wine_vk_init Ignoring flags 0x1.\n");
    folder.write("Tolvane/Logs/MangoHud/vkcube_2026-12-19_13-05-01.csv", frameLog);
    const auto expected = telemetry::parseMangoHudLog(frameLog, 0);
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->frameCount, 107u);  // the log's 127 frames less the 20 of warm-up

    StoreSources withTheAppsTelemetry = sources();
    withTheAppsTelemetry.lastRunTelemetry = [] { return CrossOverEngine::lastRunTelemetry(); };
    TolvaneStore store(withTheAppsTelemetry);
    const std::unique_ptr<TelemetryWorkspaceModel> made = makeTelemetryWorkspaceModel(store);
    TelemetryWorkspaceModel& model = *made;
    ASSERT_TRUE(scene.show("import QtQuick\nimport Tolvane.Performance\nTelemetryWorkspaceView { reduceMotion: true }",
                           {{"model", QVariant::fromValue(&model)}}, 1180, 1600));
    ASSERT_TRUE(scene.find(QStringLiteral("emptyTelemetry"))->isVisible());

    click("checkLogButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownCardValue("Average FPS") != ""; }, 10000));
    EXPECT_FALSE(scene.find(QStringLiteral("emptyTelemetry"))->isVisible());
    const QString frames = groupedCount(expected->frameCount);
    EXPECT_TRUE(shownText("headerBadgeText").startsWith(frames + " frames · "))
        << shownText("headerBadgeText").toStdString();
    EXPECT_EQ(shownText("steadyFrames"), frames + " steady frames");
    const QString average = QString::fromStdString(performance::fpsText(expected->averageFPS));
    EXPECT_EQ(shownCardValue("Average FPS"), average);
    EXPECT_EQ(shownCardValue("1% Low FPS"), QString::fromStdString(performance::fpsText(expected->low1FPS)));
    // The run went into the archive, whose list the page shows too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownText("sessionCount") == "1 session"; }));
    EXPECT_EQ(shownText("sessionAverage"), average + " FPS");
    scene.expectNoWarnings();
}

}  // namespace
}  // namespace tolvane::app
