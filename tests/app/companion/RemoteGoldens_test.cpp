// The remote page over the real store and bridge, against checked-in screenshots: sharing off, and the bridge listening
// and locked after five wrong codes sent over the loopback interface. Each is drawn as the screenshot renderer draws it
// and live, as in a user's window, against the one screenshot. It runs in a network namespace of its own, so the
// machine has no LAN address and the page shows the loopback one, and Qt draws on an X server as the application does:
// CTest starts it under `unshare -n` and xvfb-run, labelled "netns" and "xvfb" and kept out of the quick offscreen run.
// On a mismatch the rendering is written as <name>.actual.png into the working folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>
#include <QProcess>

#include <memory>
#include <optional>

#include "app/companion/MobileBridge.h"
#include "app/companion/RemoteStreamingModel.h"
#include "app/shell/WorkspacePageModels.h"
#include "tests/app/companion/BridgeClient.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/app/support/WindowGolden.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

using testsupport::BridgeClient;
using testsupport::request;

constexpr int kRemoteWidth = 1180;
constexpr int kRemoteHeight = 860;

const char kRemoteScene[] = R"(import QtQuick
import Tolvane.Design
import Tolvane.Remote
Item {
    id: scene
    property var model
    Binding { target: TolvaneTheme; property: "darkScheme"; value: true }
    StudioCanvasBackground { anchors.fill: parent }
    RemoteStreamingView { anchors.fill: parent; model: scene.model; reduceMotion: true }
}
)";

class RemoteGoldensTest : public testing::LibraryFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        QProcess ip;
        ip.start(QStringLiteral("ip"),
                 {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")});
        ASSERT_TRUE(ip.waitForFinished(5000));
        ASSERT_EQ(ip.exitCode(), 0) << "runs in a network namespace of its own: "
                                    << ip.readAllStandardError().toStdString();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        golden.reset();
        model->setSharing(false);
        QLocale::setDefault(QLocale::c());
    }

    StoreSources remoteSources() {
        StoreSources result = sources();
        result.bridge = &companion;
        result.bridgePort = MobileBridge::kDefaultPort;
        // No streaming host on this machine.
        result.streaming.snapshot = [] { return bridge::StreamingStatus{}; };
        return result;
    }

    static MobileBridge::Sources bridgeSources() {
        // The machine's own address lookup: inside the namespace there is no LAN address.
        MobileBridge::Sources sources = MobileBridge::Sources::system();
        sources.hostName = [] { return QStringLiteral("studio-box"); };
        sources.announce = false;
        return sources;
    }

    void show() { showIn(GetParam()); }
    void showIn(bool screenshots) {
        golden->setScreenshotMode(screenshots);
        ASSERT_TRUE(golden->show(kRemoteScene, {{"model", QVariant::fromValue(static_cast<QObject*>(model.get()))}},
                                 kRemoteWidth, kRemoteHeight));
    }

    void expectMatches(const std::string& file) { golden->expectMatches(file); }

    // A fixed code, so the screenshot shows the same digits every run.
    const ::tolvane::testing::ScopedEnv dev{"TOLVANE_DEV", "1"};
    const ::tolvane::testing::ScopedEnv code{"TOLVANE_PAIRING_TOKEN", "482913"};
    testing::NoStoredProfile noStoredProfile;
    MobileBridge companion{bridgeSources()};
    TolvaneStore store{remoteSources()};
    const std::unique_ptr<RemoteStreamingModel> model = makeRemoteStreamingModel(store);
    std::optional<tolvane::testing::GoldenScene> golden{std::in_place};
};

TEST_P(RemoteGoldensTest, SharingOff) {
    ASSERT_FALSE(companion.isRunning());
    show();
    expectMatches("remote-off-dark-1180x860.png");
}

TEST_P(RemoteGoldensTest, ListeningAndLocked) {
    model->setSharing(true);
    ASSERT_TRUE(companion.isRunning()) << companion.lastError().toStdString();
    ASSERT_EQ(companion.pairingToken(), QStringLiteral("482913"));
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto answer = BridgeClient(MobileBridge::kDefaultPort).exchange(request("POST", "/stop", "000000"));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 401);
    }
    ASSERT_TRUE(companion.isLocked());
    EXPECT_EQ(model->lanAddress(), QStringLiteral("127.0.0.1:8765"));
    show();
    expectMatches("remote-listening-locked-dark-1180x860.png");
}

// Clicks at the centres of two controls as the live page draws them reach them: the switch starts the bridge, and
// the advanced section's header opens it.
class RemoteLiveClicksTest : public RemoteGoldensTest {};

TEST_F(RemoteLiveClicksTest, ClicksOnTheLivePageReachTheControlsDrawnThere) {
    ASSERT_FALSE(companion.isRunning());
    showIn(false);
    expectMatches("remote-off-dark-1180x860.png");
    ASSERT_TRUE(golden->clickCentreOf(QStringLiteral("sharingSwitch")));
    EXPECT_TRUE(companion.isRunning()) << companion.lastError().toStdString();
    QQuickItem* advanced = golden->find(QStringLiteral("advanced"));
    ASSERT_NE(advanced, nullptr);
    ASSERT_FALSE(advanced->property("expanded").toBool());
    ASSERT_TRUE(golden->clickCentreOf(QStringLiteral("advanced/disclosureHeader")));
    EXPECT_TRUE(advanced->property("expanded").toBool());
}

INSTANTIATE_TEST_SUITE_P(Modes, RemoteGoldensTest, ::testing::Values(true, false), tolvane::testing::drawingModeName);

}  // namespace
}  // namespace tolvane::app
