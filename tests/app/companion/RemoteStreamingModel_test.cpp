#include "app/companion/RemoteStreamingModel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "app/companion/MobileBridge.h"
#include "app/shell/WorkspacePageModels.h"
#include "tests/app/companion/BridgeClient.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

TEST(RemoteStreamingCode, IsShownInTwoGroupsOnlyWhileTheBridgeRuns) {
    struct Case {
        const char* code;
        bool running;
        const char* shown;
    };
    for (const Case& c :
         {Case{"482913", true, "482 913"}, Case{"12345", true, "12345"}, Case{"1234567", true, "1234567"},
          Case{"482913", false, "——— ———"}, Case{"", true, "——— ———"}}) {
        EXPECT_EQ(RemoteStreamingModel::formattedCode(QString::fromUtf8(c.code), c.running), QString::fromUtf8(c.shown))
            << c.code << " " << c.running;
    }
}

class RemoteStreamingModelTest : public testing::LibraryFixture {
protected:
    StoreSources remoteSources() {
        StoreSources result = sources();
        result.bridge = &companion;
        result.bridgePort = testsupport::freePort();
        result.streaming.snapshot = [] {
            return bridge::StreamingStatus{true, false, false, "192.168.1.20", std::nullopt};
        };
        return result;
    }

    static MobileBridge::Sources bridgeSources() {
        MobileBridge::Sources sources;
        sources.hostName = [] { return QStringLiteral("studio-box"); };
        sources.localAddress = [] { return std::optional<QString>(QStringLiteral("192.168.1.20")); };
        return sources;
    }

    testing::NoStoredProfile noStoredProfile;
    MobileBridge companion{bridgeSources()};
    TolvaneStore store{remoteSources()};
};

TEST_F(RemoteStreamingModelTest, SharingStartsTheBridgeAndTheCardFollowsIt) {
    const std::unique_ptr<RemoteStreamingModel> made = makeRemoteStreamingModel(store);
    RemoteStreamingModel& model = *made;
    EXPECT_FALSE(model.bridgeRunning());
    EXPECT_EQ(model.formattedPairingCode(), QString::fromUtf8("——— ———"));
    EXPECT_EQ(model.serviceLine(), QString::fromUtf8("_tolvane._tcp · Inactive"));
    EXPECT_EQ(model.failedAttemptsText(), QStringLiteral("Failed attempts: 0 / 5"));

    QSignalSpy changed(&model, &RemoteStreamingModel::bridgeChanged);
    model.setSharing(true);
    EXPECT_TRUE(store.appModel()->shareLibrary());
    ASSERT_TRUE(model.bridgeRunning()) << companion.lastError().toStdString();
    EXPECT_FALSE(changed.isEmpty());
    const QString code = companion.pairingToken();
    EXPECT_EQ(model.formattedPairingCode(), code.left(3) + QLatin1Char(' ') + code.right(3));
    EXPECT_EQ(model.lanAddress(), QStringLiteral("192.168.1.20:%1").arg(companion.port()));
    // This bridge is not announced, and the line says why instead of a name nobody can find.
    EXPECT_EQ(model.serviceLine(), QString::fromUtf8("_tolvane._tcp · ") + companion.bonjourError());

    // A wrong code from a phone counts; a new code resets the count and changes the code.
    const QByteArray wrong = code == QLatin1String("000000") ? "111111" : "000000";
    testsupport::BridgeClient(static_cast<std::uint16_t>(companion.port()))
        .exchange(testsupport::request("POST", "/stop", wrong));
    EXPECT_EQ(model.failedAttemptsText(), QStringLiteral("Failed attempts: 1 / 5"));
    model.regenerateCode();
    EXPECT_EQ(model.failedAttemptsText(), QStringLiteral("Failed attempts: 0 / 5"));
    EXPECT_NE(companion.pairingToken(), code);
    EXPECT_TRUE(model.bridgeRunning());

    model.setSharing(false);
    EXPECT_FALSE(model.bridgeRunning());
    EXPECT_EQ(model.formattedPairingCode(), QString::fromUtf8("——— ———"));
}

TEST_F(RemoteStreamingModelTest, TheBadgeFollowsTheStreamingStatus) {
    const std::unique_ptr<RemoteStreamingModel> made = makeRemoteStreamingModel(store);
    RemoteStreamingModel& model = *made;
    EXPECT_EQ(model.readinessBadge().value("label").toString(), QStringLiteral("Sunshine Not Installed"));
    EXPECT_EQ(model.readinessBadge().value("tint").toString(), QStringLiteral("secondary"));
    QSignalSpy changed(&model, &RemoteStreamingModel::streamingChanged);
    store.streaming()->refresh();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(model.readinessBadge().value("label").toString(), QStringLiteral("Sunshine Stopped"));
    EXPECT_EQ(model.readinessBadge().value("symbol").toString(), QStringLiteral("stop.circle"));
    EXPECT_EQ(model.readinessBadge().value("tint").toString(), QStringLiteral("orange"));
    EXPECT_EQ(model.setupSteps().size(), 4);
    EXPECT_EQ(model.controlPage().toString(), QStringLiteral("https://localhost:47990"));
}

TEST_F(RemoteStreamingModelTest, ACopyOfAnotherButtonTakesTheConfirmationOver) {
    const std::unique_ptr<RemoteStreamingModel> made = makeRemoteStreamingModel(store);
    RemoteStreamingModel& model = *made;
    model.copyText(QStringLiteral("482913"), QStringLiteral("code"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("482913"));
    EXPECT_EQ(model.copiedTag(), QStringLiteral("code"));
    QTest::qWait(500);
    model.copyText(QStringLiteral("192.168.1.20:8765"), QStringLiteral("lan"));
    QElapsedTimer sinceSecondCopy;
    sinceSecondCopy.start();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("192.168.1.20:8765"));
    EXPECT_EQ(model.copiedTag(), QStringLiteral("lan"));
    // The code's timer ends first and leaves the address's confirmation alone: it goes only with its own timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.copiedTag().isEmpty(); }, 5000));
    EXPECT_GE(sinceSecondCopy.elapsed(), RemoteStreamingModel::kCopiedMs - 50);
}

// The launch button plays the selected game optimised first, the link opens the library and the switch stores the
// setting before the bridge follows it: each through what the model was given.
TEST_F(RemoteStreamingModelTest, LaunchLinkAndSwitchGoThroughTheGivenActions) {
    std::vector<bool> plays;
    launch::PlayActions play;
    play.playSelectedGame = [&](bool optimizeFirst) { plays.push_back(optimizeFirst); };
    std::vector<bool> sharingWhenSynced;
    int libraryOpenings = 0;
    RemoteStreamingModel model(&companion, *store.streaming(), *store.steamLibrary(), *store.appModel(), play,
                               RemoteActions{.syncBridge = [&] { sharingWhenSynced.push_back(model.sharing()); },
                                             .openLibrary = [&] { ++libraryOpenings; }});
    EXPECT_EQ(model.library(), store.steamLibrary());
    model.launchSelectedForStreaming();
    EXPECT_EQ(plays, std::vector<bool>{true});
    model.openLibrary();
    EXPECT_EQ(libraryOpenings, 1);
    QSignalSpy sharing(&model, &RemoteStreamingModel::sharingChanged);
    model.setSharing(true);
    EXPECT_EQ(sharing.count(), 1);
    EXPECT_EQ(sharingWhenSynced, std::vector<bool>{true});
    EXPECT_FALSE(model.bridgeRunning()) << "the bridge is the given action's to start";

    // The shell's model switches the store's section.
    makeRemoteStreamingModel(store)->openLibrary();
    EXPECT_EQ(store.selectedSection(), StudioSection::library);
}

}  // namespace
}  // namespace tolvane::app
