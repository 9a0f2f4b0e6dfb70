// The diagnostics page (a self-test that failed one step, a filtered session log) and the input page (a DualSense
// connected through SDL's virtual joystick) over the real store, against checked-in screenshots. Each is drawn as the
// screenshot renderer draws it and live, as in a user's window, against the one screenshot. Qt draws on an X server as
// the application does, so this runs as its own CTest entry under xvfb-run, labelled "xvfb" and kept out of the quick
// offscreen run. On a mismatch the rendering is written as <name>.actual.png into the working folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/diagnostics/DiagnosticsModel.h"
#include "app/input/InputStudioModel.h"
#include "app/shell/WorkspacePageModels.h"
#include "tests/app/input/SdlVirtualPad.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/app/support/WindowGolden.h"

namespace tolvane::app {
namespace {

constexpr int kSupportPagesWidth = 1180;

const char kSupportPagesScene[] = R"(import QtQuick
import Tolvane.Design
import Tolvane.Diagnostics
import Tolvane.Input
Item {
    id: scene
    property var model
    property string page
    Binding { target: TolvaneTheme; property: "darkScheme"; value: true }
    StudioCanvasBackground { anchors.fill: parent }
    Loader {
        anchors.fill: parent
        sourceComponent: scene.page === "diagnostics" ? diagnostics : input
    }
    Component { id: diagnostics; DiagnosticsView { model: scene.model; reduceMotion: true } }
    Component { id: input; InputStudioView { model: scene.model; reduceMotion: true } }
}
)";

class SupportPagesGoldensTest : public testing::LibraryFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    StoreSources goldenSources() {
        StoreSources result = sources();
        result.selfTest = [] {
            return optimize::SelfTestResult{false,
                                            {"SELFTEST PASS: backup created", "SELFTEST PASS: patch applied",
                                             "SELFTEST FAIL: rollback", "SELFTEST RESULT: FAIL (1)"}};
        };
        return result;
    }

    void show(const QString& page, int height) { showIn(page, height, GetParam()); }
    void showIn(const QString& page, int height, bool screenshots) {
        golden.setScreenshotMode(screenshots);
        ASSERT_TRUE(golden.show(kSupportPagesScene, {{"model", QVariant::fromValue(pageModel.get())}, {"page", page}},
                                kSupportPagesWidth, height));
    }

    // The diagnostics page after a failed self-test, its session log filtered; null when the self-test never ended.
    DiagnosticsModel* showDiagnosticsAfterAFailedSelfTest(bool screenshots) {
        auto diagnostics = makeDiagnosticsModel(store, folder.path() / "Tolvane/Logs/last-launch.log");
        DiagnosticsModel& model = *diagnostics;
        pageModel = std::move(diagnostics);
        store.appModel()->note(QStringLiteral("Rescanned the library: 3 games."));
        store.appModel()->note(QStringLiteral("Patched Harbor Lights: settings backed up."));
        store.appModel()->note(QStringLiteral("Launching Harbor Lights (HarborLights.exe)…"));
        QSignalSpy finished(&model, &DiagnosticsModel::selfTestChanged);
        store.runInAppSelfTest();
        if (!finished.wait(5000)) return nullptr;
        model.setLogSearchQuery(QStringLiteral("harbor"));
        showIn(QStringLiteral("diagnostics"), 980, screenshots);
        return &model;
    }

    void expectMatches(const std::string& file) { golden.expectMatches(file); }

    testing::NoStoredProfile noStoredProfile;
    TolvaneStore store{goldenSources()};
    std::unique_ptr<QObject> pageModel;
    tolvane::testing::GoldenScene golden;
};

TEST_P(SupportPagesGoldensTest, TheDiagnosticsPageAfterAFailedSelfTest) {
    ASSERT_NE(showDiagnosticsAfterAFailedSelfTest(GetParam()), nullptr);
    expectMatches("diagnostics-selftest-dark-1180x980.png");
}

TEST_P(SupportPagesGoldensTest, TheInputPageWithAConnectedPad) {
    auto input = makeInputStudioModel(store);
    pageModel = std::move(input);
    show(QStringLiteral("input"), 900);
    QSignalSpy listed(store.controllerMonitor(), &input::ControllerMonitor::controllersChanged);
    const tolvane::testing::SdlVirtualPad pad("DualSense Wireless Controller", tolvane::testing::kSonyVendor,
                                              tolvane::testing::kDualSenseProduct);
    ASSERT_TRUE(pad.attached());
    ASSERT_TRUE(listed.wait(5000));
    expectMatches("input-dualsense-dark-1180x900.png");
}

// Clicks at the centres of two controls as the live diagnostics page draws them reach them: the clear mark empties
// the log filter, and the launch segment shows the launch log.
class SupportPagesLiveClicksTest : public SupportPagesGoldensTest {};

TEST_F(SupportPagesLiveClicksTest, ClicksOnTheLiveDiagnosticsPageReachTheControlsDrawnThere) {
    DiagnosticsModel* model = showDiagnosticsAfterAFailedSelfTest(false);
    ASSERT_NE(model, nullptr);
    expectMatches("diagnostics-selftest-dark-1180x980.png");
    ASSERT_TRUE(golden.clickCentreOf(QStringLiteral("clearLogFilter")));
    EXPECT_EQ(model->logSearchQuery(), QString());
    ASSERT_TRUE(golden.clickCentreOf(QStringLiteral("logSource.launch")));
    EXPECT_EQ(model->selectedTabText(), QStringLiteral("launch"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SupportPagesGoldensTest, ::testing::Values(true, false),
                         tolvane::testing::drawingModeName);

}  // namespace
}  // namespace tolvane::app
