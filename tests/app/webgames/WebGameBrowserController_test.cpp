/*
 * Checks the browser controller without a real web engine. A recording surface stands in for the
 * page: the controller's calls go to it and are counted, while the tests themselves report what a
 * page would, such as loading, titles, addresses and crashes. Settings pass from one controller to
 * the next through the stored preferences, which the fixture restores after each test. The last
 * test uses virtual SDL pads instead of a surface.
 */
#include "app/webgames/WebGameBrowserController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

#include "app/settings/Defaults.h"
#include "app/webgames/WebGameCatalog.h"
#include "tests/app/input/SdlVirtualPad.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/app/support/RawPreferences.h"

namespace tolvane::app::webgames {
namespace {

// A page surface that records what the controller asks of it and answers scripts with a fixed value.
class RecordingSurface : public WebPageSurface {
public:
    QUrl url() const override { return url_; }
    // The address changes at once, with no loading signals. The crash test relies on this: the
    // controller sees the opened game's address there, not a blank one.
    void load(const QUrl& url) override {
        url_ = url;
        loads.push_back(url);
    }
    // Only the HTML is recorded; url() goes on giving the address loaded before.
    void loadHtml(const QString& html) override { htmlLoads.push_back(html); }
    void stop() override { ++stops; }
    void reload() override { ++reloads; }
    void pauseMedia() override { ++pauses; }
    void setZoomFactor(double factor) override { zoom = factor; }
    // The answer comes before the call returns, so a test can check the resulting count right
    // after a setter. The callback is called unconditionally, and an empty std::function would
    // throw here.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override {
        scripts.push_back(script);
        done(scriptAnswer);
    }

    QUrl url_;
    std::vector<QUrl> loads;
    std::vector<QString> htmlLoads;
    std::vector<QString> scripts;
    int stops = 0, reloads = 0, pauses = 0;
    double zoom = 0;
    // A double rather than an int, so the controller has to accept 3.0 as the count 3.
    QVariant scriptAnswer = QVariant(3.0);
};

class WebGameBrowserControllerTest : public ::testing::Test {
protected:
    // Runs after the test body, when its controllers are already destroyed. Without it, settings
    // stored by one test would be the starting state of the next.
    void TearDown() override { tolvane::testing::restoreTestPreferences(); }
};

TEST_F(WebGameBrowserControllerTest, PresetAndResetRunThePageScriptOnce) {
    WebGameBrowserController controller;
    RecordingSurface surface;
    controller.setAdBlockerEnabled(false);
    controller.attach(&surface);
    controller.setMuteAudio(true);
    controller.setGameFocusMode(true);
    controller.setZoomScale(1.5);
    // The setters above may have run scripts of their own; clearing them leaves the count below to
    // the preset alone.
    surface.scripts.clear();

    // A preset changes five properties of the look, yet the page must get one script with the
    // final state, not one for each property. Mute, focus mode and zoom are not part of a preset
    // and keep their values.
    controller.applyPreset(WebGraphicsPreset::crtArcade);
    ASSERT_EQ(surface.scripts.size(), 1u);
    EXPECT_EQ(controller.brightness(), 1.05);
    EXPECT_EQ(controller.contrast(), 1.12);
    EXPECT_EQ(controller.saturation(), 1.1);
    EXPECT_TRUE(controller.pixelSharpness());
    EXPECT_TRUE(controller.crtScanlines());
    EXPECT_TRUE(controller.muteAudio());
    EXPECT_TRUE(controller.gameFocusMode());
    EXPECT_EQ(controller.zoomScale(), 1.5);
    EXPECT_TRUE(surface.scripts.back().contains(QStringLiteral("brightness(1.05) contrast(1.12) saturate(1.10)")));

    surface.scripts.clear();
    // A reset goes further than a preset: it also undoes mute, focus mode and zoom, still with a
    // single script. The zoom reaches the page through setZoomFactor, not through that script.
    controller.resetGraphics();
    ASSERT_EQ(surface.scripts.size(), 1u);
    EXPECT_FALSE(controller.muteAudio());
    EXPECT_FALSE(controller.gameFocusMode());
    EXPECT_EQ(controller.zoomScale(), 1.0);
    EXPECT_EQ(surface.zoom, 1.0);
    EXPECT_EQ(controller.graphicsPreset(), WebGraphicsPreset::native);
    EXPECT_TRUE(surface.scripts.back().contains(QStringLiteral("html{filter:none !important;")));
    EXPECT_TRUE(surface.scripts.back().contains(QStringLiteral("var muted=false;")));
    // This is the surface's fixed answer of 3.0, taken over as the count.
    EXPECT_EQ(controller.hiddenAdElementsCount(), 3);
}

TEST_F(WebGameBrowserControllerTest, OnlyAWholeNumberFromTheScriptIsACount) {
    WebGameBrowserController controller;
    RecordingSurface surface;
    controller.attach(&surface);
    // The rows share one controller, so their order matters. The first sets the count to 4; a
    // fraction, a numeric string and an empty answer must leave it there. The closing 0 shows that
    // zero is a count of its own and not a missing answer.
    for (const auto& [answer, count] : std::vector<std::pair<QVariant, int>>{{QVariant(4.0), 4},
                                                                             {QVariant(2.5), 4},
                                                                             {QVariant(QStringLiteral("7")), 4},
                                                                             {QVariant(), 4},
                                                                             {QVariant(0), 0}}) {
        surface.scriptAnswer = answer;
        // The brightness is 1.2 in every round, so the later answers arrive only because setting
        // an unchanged value runs the script again. If the setter returned early, the last row
        // would still show 4.
        controller.setBrightness(1.2);
        EXPECT_EQ(controller.hiddenAdElementsCount(), count) << answer.toString().toStdString();
    }
}

TEST_F(WebGameBrowserControllerTest, TheFiveKeysSurviveARestart) {
    {
        // The inner scope destroys this controller before the next one is made, so the second can
        // know the values only from the preferences. The first three checks also pin the defaults
        // of a fresh start.
        WebGameBrowserController controller;
        EXPECT_TRUE(controller.adBlockerEnabled());
        EXPECT_TRUE(controller.blockPopups());
        EXPECT_EQ(controller.agentProfile(), WebBrowserAgentProfile::optimizedWebKit);
        controller.setAdBlockerEnabled(false);
        controller.setBlockPopups(false);
        controller.setAgentProfile(WebBrowserAgentProfile::firefoxCompat);
        controller.toggleSaved(QStringLiteral("lichess"));
        // The title is stored without its surrounding blanks, and an address without a scheme gets
        // https.
        ASSERT_TRUE(controller.addCustomBookmark(QStringLiteral("  My Game \n"), QStringLiteral("games.example.org/x"),
                                                 WebGameGenre::racing));
        controller.setBrightness(1.3);
    }
    WebGameBrowserController again;
    EXPECT_FALSE(again.adBlockerEnabled());
    EXPECT_FALSE(again.blockPopups());
    EXPECT_EQ(again.agentProfile(), WebBrowserAgentProfile::firefoxCompat);
    EXPECT_EQ(again.userAgent().left(11), QStringLiteral("Mozilla/5.0"));
    ASSERT_EQ(again.customEntries().size(), 1u);
    const WebGameEntry& bookmark = again.customEntries().front();
    EXPECT_EQ(bookmark.title, "My Game");
    EXPECT_EQ(bookmark.urlString, "https://games.example.org/x");
    EXPECT_EQ(bookmark.genre, WebGameGenre::racing);
    EXPECT_TRUE(bookmark.isUserAdded);
    // The id is the prefix followed by eight characters.
    EXPECT_EQ(bookmark.id.size(), std::string("custom-").size() + 8);
    // The bookmark was never passed to toggleSaved: adding it also saves it.
    EXPECT_EQ(again.savedIDs(), (std::set<std::string>{"lichess", bookmark.id}));
    // The look is not stored, so the 1.3 set above is gone and brightness starts at 1.0 again.
    EXPECT_EQ(again.brightness(), 1.0);
}

TEST_F(WebGameBrowserControllerTest, StoredTextFlagsReadAsTheirWords) {
    // The texts are planted before the controller exists, so it finds them as stored values. The
    // word false turns the flag off, but no does not, and popups stay blocked. An unknown profile
    // text gives the default profile.
    tolvane::testing::plantPreference(prefs::kWebAdBlock.name, QStringLiteral("false"));
    tolvane::testing::plantPreference(prefs::kWebBlockPopups.name, QStringLiteral("no"));
    tolvane::testing::plantPreference(prefs::kWebAgentProfile.name, QStringLiteral("firefox compatibility"));
    WebGameBrowserController controller;
    EXPECT_FALSE(controller.adBlockerEnabled());
    EXPECT_TRUE(controller.blockPopups());
    EXPECT_EQ(controller.agentProfile(), WebBrowserAgentProfile::optimizedWebKit);
}

TEST_F(WebGameBrowserControllerTest, OpensCatalogueEntriesForTheirExactAddress) {
    WebGameBrowserController controller;
    // The position is checked by the assertion below, so a reordered catalogue fails there and not
    // in the later comparisons.
    const WebGameEntry& lichess = catalog::games().at(15);
    ASSERT_EQ(lichess.id, "lichess");
    // Scheme and host are compared without regard to letter case, so this still finds the
    // catalogue entry and its title.
    controller.openRawURL(QStringLiteral("HTTPS://LICHESS.ORG/"), false);
    ASSERT_TRUE(controller.activeEntry());
    EXPECT_EQ(*controller.activeEntry(), lichess);
    EXPECT_EQ(controller.currentTitle(), QStringLiteral("Lichess"));

    // Without the final slash the address is no longer the catalogue's, so a temporary entry is
    // made instead: its id is session- plus the host, its genre is portals, and it is not marked
    // as added by the user.
    controller.openRawURL(QStringLiteral("https://lichess.org"), true);
    ASSERT_TRUE(controller.activeEntry());
    EXPECT_EQ(controller.activeEntry()->id, "session-lichess.org");
    EXPECT_EQ(controller.activeEntry()->genre, WebGameGenre::portals);
    EXPECT_FALSE(controller.activeEntry()->isUserAdded);
    EXPECT_TRUE(controller.isImmersiveFullScreen());

    // An address that is not a web page is refused, and the entry that was open stays.
    controller.openRawURL(QStringLiteral("mailto:someone@example.org"), false);
    EXPECT_EQ(controller.activeEntry()->id, "session-lichess.org");
}

TEST_F(WebGameBrowserControllerTest, ClosingResetsTheSessionButKeepsTheSettings) {
    WebGameBrowserController controller;
    RecordingSurface surface;
    controller.setAdBlockerEnabled(false);
    controller.attach(&surface);
    controller.open(catalog::games().front(), true);
    // Each call here moves one part of the session away from its idle value, so the checks after
    // closing cannot pass merely because nothing was set.
    controller.countBlockedPopup();
    controller.setLoading(true);
    controller.setLoadProgress(0.5);
    controller.setNavigationState(true, true);
    controller.setContrast(1.2);
    controller.closeBrowserSession();
    EXPECT_FALSE(controller.activeEntry());
    EXPECT_EQ(controller.currentTitle(), QStringLiteral("Instant Web Games"));
    EXPECT_TRUE(controller.addressText().isEmpty());
    EXPECT_TRUE(controller.currentHost().isEmpty());
    EXPECT_EQ(controller.blockedPopupsCount(), 0);
    EXPECT_EQ(controller.hiddenAdElementsCount(), 0);
    EXPECT_FALSE(controller.isLoading());
    EXPECT_EQ(controller.loadProgress(), 0.0);
    EXPECT_FALSE(controller.canGoBack() || controller.canGoForward());
    EXPECT_FALSE(controller.isImmersiveFullScreen());
    // Contrast is a setting of the look, not part of the session, and survives closing.
    EXPECT_EQ(controller.contrast(), 1.2);
    // Closing pauses the media once and replaces the page once through loadHtml.
    EXPECT_EQ(surface.pauses, 1);
    EXPECT_EQ(surface.htmlLoads.size(), 1u);

    // With no surface attached, opening and closing must still work and clear the entry.
    WebGameBrowserController unattached;
    unattached.open(catalog::games().front(), false);
    unattached.closeBrowserSession();
    EXPECT_FALSE(unattached.activeEntry());
}

TEST_F(WebGameBrowserControllerTest, BookmarksWithTheSameAddressCoexist) {
    WebGameBrowserController controller;
    // An empty title falls back to the host. Ids do not follow from the address, so equal
    // addresses still give two bookmarks, with the newer one first in the list.
    const auto first =
        controller.addCustomBookmark({}, QStringLiteral("https://example.org/game"), WebGameGenre::action);
    const auto second =
        controller.addCustomBookmark({}, QStringLiteral("https://example.org/game"), WebGameGenre::action);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->title, "example.org");
    EXPECT_EQ(controller.customEntries().front().id, second->id);
    // Removal goes by id, so the twin with the same address stays. The removed id also leaves the
    // saved set.
    controller.removeCustomBookmark(QString::fromStdString(first->id));
    ASSERT_EQ(controller.customEntries().size(), 1u);
    EXPECT_EQ(controller.customEntries().front().id, second->id);
    EXPECT_EQ(controller.savedIDs(), (std::set<std::string>{second->id}));
    EXPECT_FALSE(controller.addCustomBookmark(QStringLiteral("x"), QStringLiteral("about:blank"), WebGameGenre::rpg));
    // Text that is not an address becomes a web search, so the bookmark takes its title from the
    // search engine's host.
    const auto search = controller.addCustomBookmark({}, QStringLiteral("best racing"), WebGameGenre::racing);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->title, "duckduckgo.com");
}

TEST_F(WebGameBrowserControllerTest, ACrashedPageIsReloadedWithinTheLimit) {
    WebGameBrowserController controller;
    RecordingSurface surface;
    controller.setAdBlockerEnabled(false);
    controller.attach(&surface);

    // A surface is attached, but without an open entry there is nothing to bring back.
    controller.rendererCrashed();
    EXPECT_EQ(surface.reloads, 0) << "nothing is open";

    controller.open(catalog::games().front(), false);
    controller.setLoading(true);
    controller.setLoadProgress(0.4);
    // Three automatic reloads are allowed, so the fourth crash causes none. The crashes also clear
    // the loading state set above.
    for (int crash = 1; crash <= 4; ++crash) controller.rendererCrashed();
    EXPECT_EQ(surface.reloads, 3);
    EXPECT_FALSE(controller.isLoading());
    EXPECT_EQ(controller.loadProgress(), 0.0);

    // Loading is already false after the crashes, so this call reloads instead of stopping, and it
    // renews the allowance of three.
    controller.reloadOrStop();
    EXPECT_EQ(surface.reloads, 4) << "the user's reload";
    controller.rendererCrashed();
    EXPECT_EQ(surface.reloads, 5) << "the user's reload allows automatic ones again";
    // One of the three renewed reloads was used just above. Of these three crashes only two are
    // answered, which takes the count from 5 to 7.
    controller.rendererCrashed();
    controller.rendererCrashed();
    controller.rendererCrashed();
    EXPECT_EQ(surface.reloads, 7);

    controller.open(catalog::games().back(), false);
    controller.rendererCrashed();
    EXPECT_EQ(surface.reloads, 8) << "opening an entry allows them again";

    // Set on the surface directly, behind the controller's back. Opening the entry renewed the
    // allowance and only one reload of it is used, so the blank address alone explains why nothing
    // happens.
    surface.url_ = QUrl(QStringLiteral("about:blank"));
    controller.rendererCrashed();
    EXPECT_EQ(surface.reloads, 8) << "a blank page is not reloaded";
}

TEST_F(WebGameBrowserControllerTest, ThePageReportsItsTitleAndAddress) {
    WebGameBrowserController controller;
    // No surface is attached: the page's reports are plain calls and need none.
    controller.open(catalog::games().front(), false);
    controller.showPageTitle(QStringLiteral("Playing"));
    // An empty title is ignored and the last real one stays.
    controller.showPageTitle({});
    EXPECT_EQ(controller.currentTitle(), QStringLiteral("Playing"));

    controller.showPageURL(QUrl(QStringLiteral("http://games.example.org:8080/play?x=1")));
    EXPECT_EQ(controller.addressText(), QStringLiteral("http://games.example.org:8080/play?x=1"));
    EXPECT_EQ(controller.currentHost(), QStringLiteral("games.example.org"));
    EXPECT_FALSE(controller.isSecureConnection());
    // Neither address may replace the one shown, nor change whether the connection counts as
    // secure.
    for (const char* kept : {"", "about:blank"}) {
        controller.showPageURL(QUrl(QString::fromLatin1(kept)));
        EXPECT_EQ(controller.addressText(), QStringLiteral("http://games.example.org:8080/play?x=1")) << kept;
        EXPECT_FALSE(controller.isSecureConnection()) << kept;
    }
    controller.showPageURL(QUrl(QStringLiteral("https://example.org/")));
    EXPECT_TRUE(controller.isSecureConnection());
    EXPECT_EQ(controller.currentHost(), QStringLiteral("example.org"));
}

// The chip follows pads as SDL attaches and detaches them, with no one refreshing a list in between.
TEST_F(WebGameBrowserControllerTest, TheControllerNameFollowsPadsAsTheyComeAndGo) {
    WebGameBrowserController controller;
    controller.followControllers();
    // The test starts from an empty name, so a real controller plugged into the machine stops it
    // here.
    ASSERT_EQ(controller.connectedControllerName(), QString()) << "this machine has a controller connected";
    QSignalSpy changed(&controller, &WebGameBrowserController::connectedControllerNameChanged);

    tolvane::testing::SdlVirtualPad first("DualSense Wireless Controller", tolvane::testing::kSonyVendor,
                                          tolvane::testing::kDualSenseProduct);
    ASSERT_TRUE(first.attached()) << SDL_GetError();
    // The spy waits for a signal that arrives while the event loop runs, so the name is read only
    // after the change was announced.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(controller.connectedControllerName(), QStringLiteral("DualSense Wireless Controller"));

    // Attached while the first pad is still there, so that detaching the first leaves a pad to
    // move on to.
    tolvane::testing::SdlVirtualPad second("Arcade Stick", 0x045E, 0x028E);
    ASSERT_TRUE(second.attached()) << SDL_GetError();
    first.detach();
    // Polls the name itself, so the number of change signals on the way does not matter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.connectedControllerName() == "Arcade Stick"; }, 5000))
        << "the second pad is the first one left: " << controller.connectedControllerName().toStdString();

    second.detach();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.connectedControllerName().isEmpty(); }, 5000));
}

}  // namespace
}  // namespace tolvane::app::webgames
