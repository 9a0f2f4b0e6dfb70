/*
 * Exercises the workspace model as its page comes and goes: Escape in immersive mode, play time
 * sessions, the address field and the bookmark form. The model works on a browser controller it
 * does not own, so an open entry outlives the page while the session and the Escape watch do not.
 * appear() has to come first, as it starts what disappear() ends. Tests that do not need the play
 * time tracker pass null for it.
 */
#include "app/webgames/WebGamesWorkspaceModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include <filesystem>

#include "app/launch/PlaytimeTracker.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::webgames {
namespace {

class WebGamesWorkspaceModelTest : public ::testing::Test {
protected:
    void TearDown() override { tolvane::testing::restoreTestPreferences(); }

    // Sends a key press to a window, as the keyboard would, and tells whether anything swallowed it first.
    static bool reachesTheWindow(QWindow& window, Qt::Key key) {
        // Qt runs filters installed on the application before those on the receiving object. A key
        // swallowed at application level therefore never gets to this recorder.
        struct Recorder : QObject {
            bool seen = false;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::KeyPress) seen = true;
                // Returning false lets the event go on to the window; the recorder only watches.
                return false;
            }
        } recorder;
        window.installEventFilter(&recorder);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event and the recorder can both live on the
        // stack.
        QCoreApplication::sendEvent(&window, &press);
        window.removeEventFilter(&recorder);
        return recorder.seen;
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // tracker takes its path, and must still be there when the tracker goes.
    tolvane::testing::TempDir folder;
    launch::PlaytimeTracker playtime{folder.path() / "playtime.json"};
    WebGameBrowserController browser;
};

TEST_F(WebGamesWorkspaceModelTest, EscapeLeavesImmersiveModeAndIsSwallowedOnlyThen) {
    WebGamesWorkspaceModel model(browser, nullptr, nullptr, nullptr);
    QWindow window;
    model.appear();

    EXPECT_TRUE(reachesTheWindow(window, Qt::Key_Escape)) << "not immersive: Escape goes on";
    // The second argument asks for immersive mode, as the next line confirms.
    model.openWebGame(QStringLiteral("lichess"), true);
    ASSERT_TRUE(browser.isImmersiveFullScreen());
    EXPECT_TRUE(reachesTheWindow(window, Qt::Key_A)) << "other keys go on";
    EXPECT_FALSE(reachesTheWindow(window, Qt::Key_Escape));
    // Leaving immersive mode need not be finished when the key press returns, so the test runs the
    // event loop until it is, for up to 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !browser.isImmersiveFullScreen(); }, 5000));
    EXPECT_TRUE(reachesTheWindow(window, Qt::Key_Escape));

    browser.setImmersiveFullScreen(true);
    model.disappear();
    EXPECT_FALSE(browser.isImmersiveFullScreen()) << "leaving the page leaves immersive mode";
    // Immersive mode is switched on again after disappear(), so the only thing that can let Escape
    // through now is that the watch has ended.
    browser.setImmersiveFullScreen(true);
    EXPECT_TRUE(reachesTheWindow(window, Qt::Key_Escape)) << "the page's watch ends with it";
}

TEST_F(WebGamesWorkspaceModelTest, SessionsCountUnderTheEntrysIdWhileThePageShows) {
    WebGamesWorkspaceModel model(browser, &playtime, nullptr, nullptr);
    model.appear();
    model.openWebGame(QStringLiteral("portal-dos-zone"), false);
    ASSERT_TRUE(browser.activeEntry());
    EXPECT_EQ(browser.activeEntry()->id, "portal-dos-zone");
    // Session keys are "web:" followed by the entry's ID. value_or gives an empty text when no
    // session runs, so a missing session fails the comparison instead of throwing.
    EXPECT_EQ(playtime.activeSessionKey().value_or(""), "web:portal-dos-zone");

    model.disappear();
    EXPECT_EQ(playtime.activeSessionKey(), std::nullopt) << "leaving the page pauses the session";
    EXPECT_TRUE(browser.activeEntry()) << "the browser keeps it open";
    // Coming back resumes the session for the entry still open, without opening it again.
    model.appear();
    EXPECT_EQ(playtime.activeSessionKey().value_or(""), "web:portal-dos-zone");

    model.backToHub();
    EXPECT_EQ(playtime.activeSessionKey(), std::nullopt);
    EXPECT_FALSE(browser.activeEntry());

    model.hub()->setSearchOrURLText(QStringLiteral("   "));
    model.launchFromAddressField(false);
    EXPECT_FALSE(browser.activeEntry()) << "blank text opens nothing";
    // Words that are no address still open an entry. Its ID is not fixed, so the session key is
    // compared with whatever the browser now holds.
    model.hub()->setSearchOrURLText(QStringLiteral(" best racing "));
    model.launchFromAddressField(false);
    ASSERT_TRUE(browser.activeEntry());
    EXPECT_EQ(playtime.activeSessionKey().value_or(""), "web:" + browser.activeEntry()->id);
    EXPECT_EQ(model.hub()->searchOrURLText(), QStringLiteral(" best racing ")) << "the field keeps its text";

    model.backToHub();
    // Set while no entry is open, so the next opening is the first thing it affects: the game
    // opens as usual, but no session starts.
    model.setScreenshotMode(true);
    model.openWebGame(QStringLiteral("lichess"), false);
    EXPECT_TRUE(browser.activeEntry());
    EXPECT_EQ(playtime.activeSessionKey(), std::nullopt) << "screenshots record no time";
}

TEST_F(WebGamesWorkspaceModelTest, SaveAndOpenKeepsTheFormForAnAddressThatMakesNone) {
    WebGamesWorkspaceModel model(browser, nullptr, nullptr, nullptr);
    // A false result tells the form to stay open. Nothing may be left half done: no bookmark
    // stored and no entry opened.
    EXPECT_FALSE(
        model.saveAndOpenBookmark(QStringLiteral("Mail"), QStringLiteral("mailto:a@b.c"), QStringLiteral("Action")));
    EXPECT_TRUE(browser.customEntries().empty());
    EXPECT_FALSE(browser.activeEntry());

    // The blank title forces a name to be made up, and "my game site" is no address, so it becomes
    // a search whose host supplies that name.
    ASSERT_TRUE(
        model.saveAndOpenBookmark(QStringLiteral("  "), QStringLiteral(" my game site "), QStringLiteral("Racing")));
    ASSERT_EQ(browser.customEntries().size(), 1u);
    const WebGameEntry& added = browser.customEntries().front();
    EXPECT_EQ(added.genre, WebGameGenre::racing);
    EXPECT_EQ(added.title, "duckduckgo.com") << "a search's bookmark is named after the search service";
    ASSERT_TRUE(browser.activeEntry());
    // What opens is the stored bookmark itself, under the same ID, not a separate entry for the
    // same address.
    EXPECT_EQ(browser.activeEntry()->id, added.id);
    EXPECT_FALSE(browser.isImmersiveFullScreen());
}

}  // namespace
}  // namespace tolvane::app::webgames
