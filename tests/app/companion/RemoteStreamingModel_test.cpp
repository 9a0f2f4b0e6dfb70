/*
 * Exercises the remote page's model from outside: how it formats a code, turns the streaming
 * status into a badge, times the copy confirmation and passes the user's commands on. The fixture
 * holds the bridge, library, app model and streaming model it is built on, so a test changes one
 * of those and watches the model's signals and properties. The badge and copy tests need the Qt
 * event loop to run, because the refreshed status and the end of the confirmation arrive through
 * it.
 */
#include "app/companion/RemoteStreamingModel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "app/companion/MobileBridge.h"
#include "app/engine/AppModel.h"
#include "app/library/SteamLibrary.h"
#include "app/streaming/StreamingModel.h"
#include "tests/app/performance/PageModelTesting.h"

namespace tolvane::app {
namespace {

TEST(RemoteStreamingCode, IsShownInTwoGroupsOnlyWhileTheBridgeRuns) {
    struct Case {
        const char* code;
        bool running;
        const char* shown;
    };
    // Six digits split into halves of three, so "482913" becomes "482 913", while five or seven
    // digits come back unsplit. A stopped bridge hides even a complete code behind the dashes, and
    // an empty code gives the same dashes although the bridge runs.
    for (const Case& c :
         {Case{"482913", true, "482 913"}, Case{"12345", true, "12345"}, Case{"1234567", true, "1234567"},
          Case{"482913", false, "——— ———"}, Case{"", true, "——— ———"}}) {
        EXPECT_EQ(RemoteStreamingModel::formattedCode(QString::fromUtf8(c.code), c.running), QString::fromUtf8(c.shown))
            << c.code << " " << c.running;
    }
}

// The remote page's model over its own bridge (not started), streaming status (a host that is installed and
// stopped), library and activity log.
class RemoteStreamingModelTest : public ::testing::Test {
protected:
    static StreamingModel::Sources streamingSources() {
        StreamingModel::Sources sources;
        sources.snapshot = [] { return bridge::StreamingStatus{true, false, false, "192.168.1.20", std::nullopt}; };
        return sources;
    }

    std::unique_ptr<RemoteStreamingModel> makeModel() {
        return std::make_unique<RemoteStreamingModel>(&companion, streaming, library, appModel, launch::PlayActions{},
                                                      RemoteActions{});
    }

    testing::NoStoredProfile noStoredProfile;
    MobileBridge companion{MobileBridge::Sources{}};
    // The library is declared before the app model because that takes it when it is built. The
    // models under test are locals of the tests, so they are gone before these members are
    // destroyed.
    SteamLibrary library;
    AppModel appModel{library, EngineServices{}};
    StreamingModel streaming{streamingSources()};
};

TEST_F(RemoteStreamingModelTest, TheBadgeFollowsTheStreamingStatus) {
    const std::unique_ptr<RemoteStreamingModel> made = makeModel();
    RemoteStreamingModel& model = *made;
    // The source already says installed, yet the badge starts from the not-installed status until
    // a refresh has been delivered.
    EXPECT_EQ(model.readinessBadge().value("label").toString(), QStringLiteral("Sunshine Not Installed"));
    EXPECT_EQ(model.readinessBadge().value("tint").toString(), QStringLiteral("secondary"));
    // The spy is connected before the refresh so the signal cannot be missed, and the badge is
    // read again only after it has arrived.
    QSignalSpy changed(&model, &RemoteStreamingModel::streamingChanged);
    streaming.refresh();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(model.readinessBadge().value("label").toString(), QStringLiteral("Sunshine Stopped"));
    EXPECT_EQ(model.readinessBadge().value("symbol").toString(), QStringLiteral("stop.circle"));
    EXPECT_EQ(model.readinessBadge().value("tint").toString(), QStringLiteral("orange"));
    EXPECT_EQ(model.setupSteps().size(), 4);
    EXPECT_EQ(model.controlPage().toString(), QStringLiteral("https://localhost:47990"));
}

TEST_F(RemoteStreamingModelTest, ACopyOfAnotherButtonTakesTheConfirmationOver) {
    const std::unique_ptr<RemoteStreamingModel> made = makeModel();
    RemoteStreamingModel& model = *made;
    model.copyText(QStringLiteral("482913"), QStringLiteral("code"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("482913"));
    EXPECT_EQ(model.copiedTag(), QStringLiteral("code"));
    // The pause sets the two timers 500 ms apart. If the first one cleared the tag, it would go
    // about 500 ms short of kCopiedMs after the second copy, well below the bound checked at the
    // end.
    QTest::qWait(500);
    model.copyText(QStringLiteral("192.168.1.20:8765"), QStringLiteral("lan"));
    // The clock starts just after the second copy started its timer, so it can read slightly less
    // than kCopiedMs when the tag clears; the 50 ms of slack covers that.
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
    RemoteStreamingModel model(&companion, streaming, library, appModel, play,
                               RemoteActions{.syncBridge = [&] { sharingWhenSynced.push_back(model.sharing()); },
                                             .openLibrary = [&] { ++libraryOpenings; }});
    EXPECT_EQ(model.library(), &library);
    model.launchSelectedForStreaming();
    EXPECT_EQ(plays, std::vector<bool>{true});
    model.openLibrary();
    EXPECT_EQ(libraryOpenings, 1);
    QSignalSpy sharing(&model, &RemoteStreamingModel::sharingChanged);
    model.setSharing(true);
    EXPECT_EQ(sharing.count(), 1);
    // The callback reads sharing() at the moment it runs, so the recorded true proves the order: a
    // sync called before the setting was stored would have recorded false.
    EXPECT_EQ(sharingWhenSynced, std::vector<bool>{true});
    EXPECT_FALSE(model.bridgeRunning()) << "the bridge is the given action's to start";
}

}  // namespace
}  // namespace tolvane::app
