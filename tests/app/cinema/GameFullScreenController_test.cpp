/*
 * Drives the full screen controller through its public calls and a hand-moved clock, and checks
 * what reaches a fake desktop, recorded overlays, a fake main window and the journal file. A game
 * window gets in by three ways: the launch wait, the ambient monitor, or a direct enter or toggle
 * call. Leaving has to undo the screen mode and the backdrop. The fixture owns the desktop and the
 * clock, which outlive each controller, while the overlays and the main window belong to the
 * controller made last.
 */
#include "app/cinema/GameFullScreenController.h"

#include <gtest/gtest.h>
#include <QSettings>
#include <QTest>

#include <filesystem>
#include <set>

#include "app/cinema/DisplayBaselineJournal.h"
#include "tests/app/cinema/CinemaTestDoubles.h"
#include "tests/app/platform/windows/FakeWindowService.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::cinema {
namespace {

using namespace std::chrono_literals;
using platform::DesktopRect;
using platform::DisplayModeRecord;
using testing::FakeStudioWindow;
using testing::FakeWindowService;
using testing::RecordingOverlays;
using testing::VirtualTicker;

constexpr std::int32_t kOwnPid = 4242;
constexpr std::int32_t kGamePid = 700;
constexpr std::uint64_t kGameWindow = 77;

// Runs before and after each test, so a setting stored by one test cannot change the next.
void clearSettings() { tolvane::testing::restoreTestPreferences(); }

class CinemaControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearSettings();
        desktop->screenList = {testing::screen("HDMI-1", {0, 0, 1920, 1080}, 60, true),
                               testing::screen("DP-2", {1920, 0, 1280, 1024}, 60)};
        // Modes 2 and 3 share a size and differ only in rate, and mode 5 is narrower but taller
        // than both, so the fitting rules for height and rate show in the chosen id. The ids of
        // DP-2 start at 11, so an id also tells which screen it belongs to.
        desktop->modes["HDMI-1"] = {
            {1, 1920, 1080, 60}, {2, 1280, 720, 60}, {3, 1280, 720, 59.94}, {4, 1600, 900, 60}, {5, 1024, 768, 60}};
        desktop->currentMode["HDMI-1"] = 1;
        desktop->modes["DP-2"] = {{11, 1280, 1024, 60}, {12, 800, 600, 60}};
        desktop->currentMode["DP-2"] = 11;
    }
    void TearDown() override { clearSettings(); }

    // Builds a controller on the fixture's desktop and clock. Its callbacks capture the fixture,
    // so the controller must not outlive it. With windowSystem false there is no ambient monitor,
    // which leaves the launch wait as the only timed search.
    std::unique_ptr<GameFullScreenController> make(bool windowSystem = true) {
        CinemaServices services;
        services.windows = desktop;
        services.ticker = ticker;
        auto recording = std::make_unique<RecordingOverlays>();
        // Raw pointers into objects whose ownership moves on with the services: they are valid
        // only while that controller lives, and the next make call points them at the new ones.
        // The counters of the fixture, such as grabs and stops, carry on across controllers.
        overlays = recording.get();
        services.overlays = std::move(recording);
        auto studio = std::make_unique<FakeStudioWindow>();
        studioWindow = studio.get();
        services.studioWindow = std::move(studio);
        services.grabHotKey = [this] {
            ++grabs;
            // Hands back no key object; the test only counts the attempts.
            return std::unique_ptr<platform::GlobalHotKey>();
        };
        services.isOurProcess = [this](std::int32_t pid) { return ours.contains(pid); };
        services.isAlive = [this](std::int32_t pid) { return !dead.contains(pid); };
        // Only notes the pid and reports success, so no real process gets a signal.
        services.terminate = [this](std::int32_t pid) {
            terminated.push_back(pid);
            return true;
        };
        services.openHomeFolder = [this] { ++homeOpened; };
        services.ownPid = kOwnPid;
        services.windowSystem = windowSystem;
        // The controller restores a journal only if it carries this display name; the crash test
        // at the end uses ":5" and ":9" for the two cases.
        services.displayName = ":5";
        services.displayJournal = journalFolder.path() / "cinema-display.json";
        auto controller = std::make_unique<GameFullScreenController>(std::move(services));
        controller->onRequestStopTrackedGame = [this] { ++stops; };
        controller->onRequestOpenTolvane = [this] { ++opens; };
        return controller;
    }

    // The defaults give a window with an .exe owner on HDMI-1, smaller than that screen, which the
    // ambient monitor takes into the cinema mode by itself.
    platform::WindowRecord& addGame(const std::string& owner = "tiny.exe", const std::string& title = "Tiny Game",
                                    DesktopRect bounds = {100, 100, 800, 600}, std::uint64_t id = kGameWindow,
                                    std::int32_t pid = kGamePid) {
        return desktop->add(id, pid, owner, title, bounds);
    }
    std::uint32_t currentMode(const std::string& screen = "HDMI-1") { return desktop->currentMode[screen]; }

    std::shared_ptr<FakeWindowService> desktop = std::make_shared<FakeWindowService>();
    std::shared_ptr<VirtualTicker> ticker = std::make_shared<VirtualTicker>();
    RecordingOverlays* overlays = nullptr;
    FakeStudioWindow* studioWindow = nullptr;
    tolvane::testing::TempDir journalFolder;
    int grabs = 0;
    int stops = 0;
    int opens = 0;
    int homeOpened = 0;
    std::set<std::int32_t> ours;
    std::set<std::int32_t> dead;
    std::vector<std::int32_t> terminated;
};

TEST_F(CinemaControllerTest, SettingsReadTrueWhenMissingOrNotAFlagAndAreWrittenOnEveryAssignment) {
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    // Neither the text "no" nor the number 7 counts as a flag, so both read as true, while the
    // text "false" is accepted as one and reads as false.
    settings.setValue("tolvane.cinemaFitDisplayMode", QStringLiteral("no"));
    settings.setValue("tolvane.showTopGameControlPill", 7);
    settings.setValue("tolvane.globalQuickMenuEnabled", false);
    settings.setValue("tolvane.showStartupShortcutHint", QStringLiteral("false"));
    settings.sync();
    auto controller = make(false);
    EXPECT_TRUE(controller->autoFullScreenClassicGames());
    EXPECT_TRUE(controller->fitDisplayResolutionToGame());
    EXPECT_TRUE(controller->showTopGameControlPill());
    EXPECT_FALSE(controller->globalQuickMenuEnabled());
    EXPECT_FALSE(controller->showStartupShortcutHint());
    EXPECT_FALSE(QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"))
                     .contains("tolvane.classicGamesFullScreen"))
        << "reading writes nothing";

    // True is already what the missing key reads as; the assignment must still store it, so the
    // choice is explicit from then on.
    controller->setAutoFullScreenClassicGames(true);
    controller->setFitDisplayResolutionToGame(false);
    QSettings after(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    EXPECT_EQ(after.value("tolvane.classicGamesFullScreen"), QVariant(true));
    EXPECT_EQ(after.value("tolvane.cinemaFitDisplayMode"), QVariant(false));
    EXPECT_FALSE(controller->fitDisplayResolutionToGame());
}

TEST_F(CinemaControllerTest, AHeadlessRunOpensNoWindowGrabOrTimer) {
    for (const bool windowSystem : {true, false}) {
        // Two ways to be headless, each tried alone: a window system with the variable set to 1,
        // then no window system with no value for the variable. A game window is there both times,
        // so the silence is not for lack of something to find.
        tolvane::testing::ScopedEnv autotest("TOLVANE_AUTOTEST",
                                             windowSystem ? std::optional<std::string>("1") : std::nullopt);
        addGame();
        auto controller = make(windowSystem);
        EXPECT_EQ(grabs, 0);
        EXPECT_EQ(ticker->pendingCount(), 0u);
        EXPECT_FALSE(controller->isAmbientMonitorRunning());
        controller->pollAmbientWindows();
        controller->presentQuickActionMenu();
        controller->showShortcutToast("Tiny");
        controller->handleScreenParametersChanged();
        controller->ensureTolvaneFullScreen();
        EXPECT_TRUE(overlays->calls.empty());
        EXPECT_FALSE(studioWindow->fullScreen);
        // The next round adds the same window id again, so the list has to start empty.
        desktop->windows.clear();
    }
}

TEST_F(CinemaControllerTest, ADesktopRunGrabsTheHotKeyAndPollsEvery2point2Seconds) {
    addGame("GAME.EXE", "", {0, 0, 1920, 1080});
    auto controller = make();
    EXPECT_EQ(grabs, 1);
    EXPECT_TRUE(controller->isAmbientMonitorRunning());
    // One millisecond short of the period, then the last one: this pins the first poll to 2200 ms
    // after the start and not to the start itself.
    ticker->advance(2199ms);
    EXPECT_FALSE(controller->detectedRunningGameWindow());
    ticker->advance(1ms);
    ASSERT_TRUE(controller->detectedRunningGameWindow());
    // With an empty title the name comes from the owner, without its extension.
    EXPECT_EQ(controller->detectedExternalGameName(), QStringLiteral("GAME"));
    // The hot key follows its setting.
    controller->setGlobalQuickMenuEnabled(false);
    controller->setGlobalQuickMenuEnabled(true);
    // One grab at the start and one when the setting comes back on; switching it off adds none.
    EXPECT_EQ(grabs, 2);
}

TEST_F(CinemaControllerTest, TheLaunchWaitSearches40Times0point75SecondsApartOnTheVirtualClock) {
    // Without a window system no ambient monitor runs, so only the launch wait can find the
    // window.
    auto controller = make(false);
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game", "tiny.exe"}, "Tiny");
    EXPECT_EQ(controller->activeGameLabel(), QStringLiteral("Tiny"));
    // 39 searches find nothing; the window shows up just before the 40th.
    ticker->advance(750ms * 39);
    EXPECT_TRUE(controller->isLaunchWaitRunning());
    addGame();
    // The first search comes 750 ms after the launch, so the 40th falls at 30,000 ms. It finds the
    // window, and the confirming search at 30,350 ms enters the cinema mode; the steps of 349 ms
    // and 1 ms pin that moment.
    ticker->advance(750ms);
    EXPECT_FALSE(controller->isGameCinemaActive()) << "confirmed 0.35 s later";
    ticker->advance(349ms);
    EXPECT_FALSE(controller->isGameCinemaActive());
    ticker->advance(1ms);
    EXPECT_TRUE(controller->isGameCinemaActive());
    EXPECT_TRUE(controller->autoFullScreenedPIDs().contains(kGamePid));
    EXPECT_TRUE(controller->hintedPIDs().contains(kGamePid));
}

TEST_F(CinemaControllerTest, TheLaunchWaitGivesUpAfter40SearchesAndWhenTheConfirmingSearchMisses) {
    auto controller = make(false);
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game"}, "Tiny");
    ticker->advance(750ms * 40);
    EXPECT_FALSE(controller->isLaunchWaitRunning());
    addGame();
    // Long enough for 13 more searches if the wait were still going.
    ticker->advance(10s);
    EXPECT_FALSE(controller->isGameCinemaActive()) << "a window after the 40th search is the ambient monitor's";

    desktop->windows.clear();
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game"}, "Tiny");
    // The window appears at 700 ms, the first search finds it at 750 ms, and the confirming one at
    // 1100 ms finds it gone. That single miss ends the wait, although 39 of the 40 searches are
    // unused.
    ticker->advance(700ms);
    addGame();
    ticker->advance(50ms);  // found
    desktop->windows.clear();
    ticker->advance(350ms);  // gone at the confirming search
    EXPECT_FALSE(controller->isGameCinemaActive());
    EXPECT_FALSE(controller->isLaunchWaitRunning()) << "no further attempts";

    // With the setting off only the tokens and the label are taken.
    controller->setAutoFullScreenClassicGames(false);
    controller->scheduleAutoFullScreenForClassicLaunch({"Other"}, "Other");
    EXPECT_FALSE(controller->isLaunchWaitRunning());
    // The new tokens replace those of the launch before; they are not added to them.
    EXPECT_EQ(controller->watchedTokens(), std::vector<std::string>{"Other"});
}

TEST_F(CinemaControllerTest, EnteringPutsTheBackdropDirectlyBelowTheGameCentresItAndFitsTheScreen) {
    auto controller = make();
    addGame("tiny.exe", "Tiny Game", {100, 100, 1280, 720});
    // The window is looked up by a part of its title and then passed in as a record. The lookup is
    // dereferenced at once, so the game has to be on the desktop before this line.
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"Tiny"}), {"Tiny"}, "Tiny");
    EXPECT_TRUE(controller->isGameCinemaActive());
    EXPECT_TRUE(overlays->backdropUp);
    EXPECT_EQ(overlays->backdropFrame, (DesktopRect{0, 0, 1920, 1080}));
    // 59.94 and 60 are within 0.5 Hz of each other: the higher rate.
    EXPECT_EQ(currentMode(), 2u);
    // The window manager was asked, in this order: fit, restack under the game, centre, raise the game.
    const auto& asked = desktop->requests;
    // Gives the position of a request in the log. One that was never made gets the index past the
    // end, which is greater than any real one, so a missing move would not fail the comparison;
    // the bounds check below covers that case.
    const auto at = [&](const std::string& request) {
        return std::find(asked.begin(), asked.end(), request) - asked.begin();
    };
    EXPECT_LT(at("mode HDMI-1 2"), at("restack 9000 below 77"));
    EXPECT_LT(at("restack 9000 below 77"), at("move 77 320 180"));
    // Centred on the 1920 by 1080 frame: (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 = 180. The
    // expected frames keep that size although mode 2 is now set.
    EXPECT_EQ(desktop->windows[0].bounds, (DesktopRect{320, 180, 1280, 720}));
    EXPECT_EQ(desktop->activated.back(), kGameWindow);
    // Pill and toast are centred on x = 960, each by half its own width: 430 / 2 = 215 and 470 / 2
    // = 235.
    EXPECT_EQ(overlays->pillFrame, (DesktopRect{960 - 215, 8, 430, 34}));
    EXPECT_TRUE(overlays->pillFullScreen);
    EXPECT_EQ(overlays->toastFrame, (DesktopRect{960 - 235, 56, 470, 54}));

    // The baseline is written down before the switch and removed once it is back.
    const auto journalled = readBaseline(journalFolder.path() / "cinema-display.json");
    ASSERT_TRUE(journalled);
    EXPECT_EQ(*journalled, (DisplayBaseline{":5", "HDMI-1", 1920, 1080, 60}));

    controller->exitGameCinemaFullScreen();
    EXPECT_FALSE(controller->isGameCinemaActive());
    EXPECT_FALSE(overlays->backdropUp);
    EXPECT_EQ(currentMode(), 1u);
    EXPECT_FALSE(std::filesystem::exists(journalFolder.path() / "cinema-display.json"));
    // Pill setting on and a window known: the pill stays, in its normal place, and so do tokens and label.
    EXPECT_TRUE(overlays->pillUp);
    EXPECT_EQ(overlays->pillFrame.y, 32);
    EXPECT_EQ(controller->activeGameLabel(), QStringLiteral("Tiny"));

    controller->setShowTopGameControlPill(false);
    EXPECT_FALSE(overlays->pillUp);
    // The cinema mode is already over here. With the pill setting off, this second exit has no
    // reason to keep tracking the game, so it drops the tokens and the label that the first one
    // kept.
    controller->exitGameCinemaFullScreen();
    EXPECT_TRUE(controller->watchedTokens().empty());
    EXPECT_FALSE(controller->activeGameLabel());
}

TEST_F(CinemaControllerTest, CentringNeverPlacesTheWindowPastTheScreensOrigin) {
    auto controller = make();
    addGame("big.exe", "Big", {1930, 10, 1600, 1200});  // on DP-2, larger than it
    controller->setFitDisplayResolutionToGame(false);
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"Big"}), {"Big"}, "Big");
    // Plain centring would give x = 1920 + (1280 - 1600) / 2 = 1760 and y = (1024 - 1200) / 2 =
    // -88, which puts the left edge on HDMI-1 and the top out of reach. Both are held at the
    // origin of DP-2.
    EXPECT_EQ(desktop->windows[0].bounds.x, 1920);
    EXPECT_EQ(desktop->windows[0].bounds.y, 0);
    EXPECT_EQ(overlays->backdropFrame, (DesktopRect{1920, 0, 1280, 1024}));
    EXPECT_EQ(currentMode("DP-2"), 11u) << "fitting is off";
}

TEST_F(CinemaControllerTest, MovingTheCinemaToAnotherScreenRestoresTheFirstOneFirst) {
    auto controller = make();
    addGame("a.exe", "On A", {100, 100, 1024, 700}, 1, 501);
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"On A"}), {"On A"}, "A");
    // Height decides before width: 1024x768 would hold the 1024 by 700 window too, but 720 is
    // lower than 768, and of the two 1280x720 modes the 60 Hz one wins.
    EXPECT_EQ(currentMode("HDMI-1"), 2u);
    desktop->windows.clear();
    addGame("b.exe", "On B", {2000, 100, 780, 560}, 2, 502);
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"On B"}), {"On B"}, "B");
    // Only one screen is remembered at a time. If HDMI-1 were not put back before DP-2 takes that
    // place, its mode would be lost and the last exit could not restore it.
    EXPECT_EQ(currentMode("HDMI-1"), 1u);
    EXPECT_EQ(currentMode("DP-2"), 12u);
    EXPECT_EQ(controller->savedScreenName(), "DP-2");
    controller->exitGameCinemaFullScreen();
    EXPECT_EQ(currentMode("DP-2"), 11u);
}

TEST_F(CinemaControllerTest, TheWatchToleratesOneMissAndRefitsFrom24Points) {
    auto controller = make();
    addGame("tiny.exe", "Tiny Game", {0, 0, 800, 600});
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"Tiny"}), {"Tiny"}, "Tiny");
    // The length of the request log is the measure: a refit asks the desktop for something, so an
    // unchanged length means that nothing was done.
    const auto requests = desktop->requests.size();

    desktop->windows[0].bounds.width = 823;  // 23 points: nothing
    ticker->advance(1500ms);
    EXPECT_EQ(desktop->requests.size(), requests);

    // The copy brings back the same window id and pid later, so the watch sees the same game
    // return and not a new one.
    const std::vector<platform::WindowRecord> game = desktop->windows;
    desktop->windows.clear();
    ticker->advance(1500ms);
    EXPECT_TRUE(controller->isGameCinemaActive()) << "one miss is tolerated";
    desktop->windows = game;
    desktop->windows[0].bounds.width = 1300;  // 500 more than at the entry: refit
    desktop->windows[0].bounds.height = 740;
    ticker->advance(1500ms);
    EXPECT_GT(desktop->requests.size(), requests);
    // The 1300 by 740 window no longer fits into 1280x720, and 1024x768 is too narrow, so 1600x900
    // is the smallest mode that holds it.
    EXPECT_EQ(currentMode(), 4u);
    desktop->windows.clear();
    ticker->advance(1500ms);
    EXPECT_TRUE(controller->isGameCinemaActive()) << "the found window reset the count";
    // The second miss in a row ends the cinema mode. Counted over the whole test it is the third,
    // so without the reset the check just above would already fail.
    ticker->advance(1500ms);
    EXPECT_FALSE(controller->isGameCinemaActive());
    EXPECT_FALSE(controller->detectedRunningGameWindow());
    EXPECT_EQ(currentMode(), 1u);
    EXPECT_FALSE(overlays->backdropUp);
}

TEST_F(CinemaControllerTest, TheAmbientMonitorTracksShowsTheHintOnceAndEntersOnlyOncePerProcess) {
    auto controller = make();
    addGame("tiny.exe", "Tiny Game", {100, 100, 800, 600});
    ticker->advance(2200ms);
    EXPECT_TRUE(controller->isGameCinemaActive());
    EXPECT_EQ(overlays->count("toast Tiny Game"), 1);
    // Owner and title both become tokens, and equal entries are kept, so the title stands there
    // twice.
    EXPECT_EQ(controller->watchedTokens(), (std::vector<std::string>{"tiny.exe", "Tiny Game", "Tiny Game"}));

    // Leaving by the toggle counts as the user's own choice and marks the process. The mark is
    // what keeps the next three polls from entering again, although the window is still there and
    // would qualify.
    EXPECT_EQ(controller->toggleActiveGameFullScreen(controller->watchedTokens(), std::nullopt),
              QStringLiteral("Exited Cinema Full Screen."));
    EXPECT_TRUE(controller->userDismissedFullScreenPIDs().contains(kGamePid));
    ticker->advance(2200ms * 3);
    EXPECT_FALSE(controller->isGameCinemaActive()) << "the user left it for this process";
    EXPECT_EQ(overlays->count("toast"), 1);

    // The process ends; a new one with the same id starts with no history.
    desktop->windows.clear();
    // The missing window alone does not clear the history; the process also has to be reported as
    // gone when the poll runs. Only then do the marks for leaving and for the hint go, which
    // matters because a pid can be used again.
    dead.insert(kGamePid);
    ticker->advance(2200ms);
    EXPECT_FALSE(controller->userDismissedFullScreenPIDs().contains(kGamePid));
    EXPECT_FALSE(overlays->pillUp);
    dead.clear();
    addGame("tiny.exe", "Tiny Game", {100, 100, 800, 600});
    ticker->advance(2200ms);
    EXPECT_TRUE(controller->isGameCinemaActive());
    EXPECT_EQ(overlays->count("toast"), 2);
}

// The launch shows the hint before its window exists; whichever search finds the window first, the ambient
// monitor's or the launch wait's, it is the same launch's window and the hint is not shown again.
TEST_F(CinemaControllerTest, ALaunchShowsTheHintOnceWhicheverSearchFindsItsWindowFirst) {
    for (const bool ambientFirst : {true, false}) {
        SCOPED_TRACE(ambientFirst ? "ambient monitor first" : "launch wait first");
        desktop->windows.clear();
        // The clock runs on from the round before, but delays count from the moment of scheduling,
        // so the times below are relative to this controller. Its overlays are new too, and the
        // toast count starts at 0.
        auto controller = make();
        controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game", "tiny.exe"}, "Tiny");
        EXPECT_EQ(overlays->count("toast Tiny"), 1);
        if (ambientFirst) ticker->advance(2000ms);
        addGame();
        // With the monitor first, the window appears at 2000 ms, after the launch searches at 750
        // and 1500 ms; the poll at 2200 ms comes before the next search at 2250 ms. In the other
        // round the launch wait finds it at 750 ms and confirms at 1100 ms, well before the first
        // poll.
        ticker->advance(ambientFirst ? 300ms : 1200ms);
        ticker->advance(2200ms * 2);
        EXPECT_TRUE(controller->isGameCinemaActive());
        EXPECT_TRUE(controller->hintedPIDs().contains(kGamePid));
        EXPECT_EQ(overlays->count("toast"), 1);

        // A later launch of the same program in a new process gets its own hint.
        controller->exitGameCinemaFullScreen();
        desktop->windows.clear();
        dead.insert(kGamePid);
        ticker->advance(2200ms);
        dead.clear();
        // Shows the hint before the new window exists, as a launch does. The poll that then finds
        // the window must take this hint as its own: the total is 2, not 3.
        controller->showShortcutToast("Tiny");
        addGame();
        ticker->advance(2200ms);
        EXPECT_EQ(overlays->count("toast"), 2);
    }
}

TEST_F(CinemaControllerTest, TheAmbientMonitorLeavesScreenSizedNativeWindowsAlone) {
    auto controller = make();
    // Both windows have the same size, so size cannot explain why the second one is picked. Being
    // tracked is enough for the pill, while the cinema mode needs more.
    desktop->add(5, 600, "someplayer", "Movie", {0, 0, 1900, 1050});
    desktop->add(6, 601, "wine64-preloader", "Cave", {0, 0, 1900, 1050});
    ticker->advance(2200ms);
    ASSERT_TRUE(controller->detectedRunningGameWindow());
    EXPECT_EQ(controller->detectedRunningGameWindow()->windowID, 6u) << "Wine's owner floor of 65";
    EXPECT_FALSE(controller->isGameCinemaActive()) << "1900 by 1050 on 1920 by 1080 and no .exe owner";
    EXPECT_TRUE(overlays->pillUp);
}

TEST_F(CinemaControllerTest, ToggleOnAWindowsProgramEntersTheCinemaAndOnANativeWindowAsksForFullScreen) {
    auto controller = make();
    addGame("GAME.EXE", "", {0, 0, 800, 600});
    // The token matches whatever the case of the owner's name, and the name passed in goes into
    // the message instead of the one found on the window.
    EXPECT_EQ(controller->toggleActiveGameFullScreen({"game"}, QStringLiteral("My Game")),
              QStringLiteral("Cinema Full Screen active for My Game — press Ctrl+Alt+S anytime for Files, Full "
                             "Screen, or Close."));
    EXPECT_TRUE(controller->isGameCinemaActive());
    EXPECT_EQ(controller->toggleActiveGameFullScreen({"game"}, std::nullopt),
              QStringLiteral("Exited Cinema Full Screen."));
    EXPECT_TRUE(controller->userDismissedFullScreenPIDs().contains(kGamePid));
    // A second toggle finds the window again and clears the mark.
    controller->toggleActiveGameFullScreen({"game"}, std::nullopt);
    EXPECT_TRUE(controller->isGameCinemaActive());
    EXPECT_FALSE(controller->userDismissedFullScreenPIDs().contains(kGamePid));
    controller->exitGameCinemaFullScreen();
    desktop->windows.clear();

    // A native window that the window manager shows full screen: only then is entering reported.
    desktop->add(90, 901, "xterm", "Native Game", {0, 0, 800, 600});
    EXPECT_EQ(controller->toggleActiveGameFullScreen({"native"}, std::nullopt),
              QStringLiteral("Entering Full Screen for Native Game…"));
    // This result does not come through the virtual clock: qWaitFor runs the Qt event loop in real
    // time until the note changes or 5 seconds are over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->lastStatusNote()->startsWith("Entered"); }, 5000));
    EXPECT_EQ(controller->lastStatusNote(), QStringLiteral("Entered native Linux Full Screen for Native Game."));
    EXPECT_TRUE(desktop->fullScreen.contains(90));
    EXPECT_FALSE(controller->isGameCinemaActive());

    // One that ignores the request gets the cinema mode instead.
    desktop->fullScreen.clear();
    // The fake desktop now ignores the request, so the window never becomes full screen and the
    // controller has to notice that by itself before it falls back.
    desktop->honoursFullScreen = false;
    controller->toggleActiveGameFullScreen({"native"}, std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->isGameCinemaActive(); }, 6000));
    EXPECT_TRUE(controller->lastStatusNote()->startsWith("Cinema Full Screen active for Native Game"));
}

TEST_F(CinemaControllerTest, ToggleWithoutAGameWindowTogglesTheMainWindow) {
    auto controller = make();
    EXPECT_EQ(controller->toggleActiveGameFullScreen({"nothing"}, std::nullopt),
              QStringLiteral("Toggled Tolvane Studio Full Screen."));
    EXPECT_TRUE(studioWindow->fullScreen);
    EXPECT_TRUE(controller->isTolvaneFullScreen());
    // The fake stores a full screen value even while it reports no window, so the flag staying
    // false shows that the controller did not ask for it. The message is the same in both cases.
    studioWindow->present = false;
    studioWindow->fullScreen = false;
    EXPECT_EQ(controller->toggleActiveGameFullScreen({"nothing"}, std::nullopt),
              QStringLiteral("Toggled Tolvane Studio Full Screen."));
    EXPECT_FALSE(studioWindow->fullScreen);
}

TEST_F(CinemaControllerTest, TheQuickMenuNamesWhatIsKnown) {
    auto controller = make();
    controller->presentQuickActionMenu();
    EXPECT_EQ(overlays->menu.gameTitle, QStringLiteral("Active Game"));
    EXPECT_FALSE(overlays->menu.hasRunningGame);
    // A menu of 460 by 336, centred on HDMI-1: 960 - 230 = 730 and 540 - 168 = 372.
    EXPECT_EQ(overlays->menuFrame, (DesktopRect{960 - 230, 540 - 168, 460, 336}));
    EXPECT_TRUE(controller->isQuickMenuVisible());
    controller->dismissQuickActionMenu();
    EXPECT_FALSE(controller->isQuickMenuVisible());

    // With the setting off, the launch leaves only its tokens and label and starts no search. The
    // label alone is enough for the menu to report a running game.
    controller->setAutoFullScreenClassicGames(false);
    controller->scheduleAutoFullScreenForClassicLaunch({"x"}, "Only A Label");
    controller->presentQuickActionMenu();
    EXPECT_EQ(overlays->menu.gameTitle, QStringLiteral("Only A Label"));
    EXPECT_TRUE(overlays->menu.hasRunningGame);

    // Escape or focus loss in the cinema mode: the game is the active window again.
    addGame();
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"Tiny"}), {"Tiny"}, "Tiny");
    controller->presentQuickActionMenu();
    // Entering the cinema mode has already activated the game, so the list is emptied to see only
    // what the loss of focus causes.
    desktop->activated.clear();
    controller->quickMenuLostFocus();
    // Moves no time but runs actions that are due now, so a reaction put off with a delay of 0 is
    // finished before the checks.
    ticker->advance(0ms);
    EXPECT_FALSE(controller->isQuickMenuVisible());
    EXPECT_EQ(desktop->activated, std::vector<std::uint64_t>{kGameWindow});
}

TEST_F(CinemaControllerTest, CloseEndsOnlyOurOwnProcessesCheckedAgainJustBeforeTheSignal) {
    auto controller = make();
    // Not ours: a terminal titled "Steam" matched by a generic token.
    desktop->add(5, 600, "xterm", "Steam", {0, 0, 800, 600});
    // The launch call sets the tokens that closing searches with. The clock stands still in this
    // whole test, so neither a poll nor a launch search has found a window beforehand.
    controller->scheduleAutoFullScreenForClassicLaunch({"Portal", "Steam", "wine"}, "Portal");
    controller->closeActiveGame();
    EXPECT_EQ(stops, 1) << "the store's stop path always runs";
    EXPECT_TRUE(terminated.empty());
    EXPECT_EQ(std::count(desktop->requests.begin(), desktop->requests.end(), "close 5"), 0);
    EXPECT_EQ(controller->lastStatusNote(), QStringLiteral("Closed active game and restored your Linux display."));

    // Ours: the window is asked to close and the process gets SIGTERM.
    ours = {kGamePid};
    addGame();
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game"}, "Tiny");
    controller->closeActiveGame();
    EXPECT_EQ(terminated, std::vector<std::int32_t>{kGamePid});
    EXPECT_EQ(std::count(desktop->requests.begin(), desktop->requests.end(), "close 77"), 1);

    // The window changed hands between the search and the signal: nothing is sent.
    terminated.clear();
    addGame();
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game"}, "Tiny");
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"Tiny Game"}), {"Tiny Game"}, "Tiny");
    desktop->find(kGameWindow)->pid = 701;
    // The new pid counts as ours as well, so the ownership check alone would let the signal
    // through. What stops it is that the window no longer belongs to the process the controller
    // entered with.
    ours.insert(701);
    controller->closeActiveGame();
    EXPECT_TRUE(terminated.empty());

    // Our own process, whatever its window says.
    desktop->windows.clear();
    desktop->add(8, kOwnPid, "game.exe", "Tiny Game", {0, 0, 800, 600});
    // Listed as ours on purpose: the controller's own pid has to be refused even when the
    // ownership check says yes, or closing a game would end the program itself.
    ours.insert(kOwnPid);
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game"}, "Tiny");
    controller->closeActiveGame();
    EXPECT_TRUE(terminated.empty());
}

TEST_F(CinemaControllerTest, MinimiseHidesTheGameAndOpensTheHomeFolderBringForwardCancelsTheCountdown) {
    auto controller = make();
    addGame();
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"Tiny"}), {"Tiny"}, "Tiny");
    controller->minimizeGameToFinder();
    EXPECT_FALSE(controller->isGameCinemaActive());
    EXPECT_EQ(std::count(desktop->requests.begin(), desktop->requests.end(), "iconify 77"), 1);
    EXPECT_EQ(homeOpened, 1);
    // Minimising marks the process like leaving by the toggle does, so the ambient monitor does
    // not pull the game back into the cinema mode.
    EXPECT_TRUE(controller->userDismissedFullScreenPIDs().contains(kGamePid));
    EXPECT_EQ(controller->lastStatusNote(),
              QStringLiteral("Minimized game and switched to Files (press Ctrl+Alt+S to jump back)."));

    addGame();
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"Tiny"}), {"Tiny"}, "Tiny");
    controller->bringTolvaneForward();
    EXPECT_FALSE(controller->isGameCinemaActive());
    // Both ways are used: the callback that asks for the program to be opened and the call that
    // raises its window.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(studioWindow->broughtForward, 1);
}

TEST_F(CinemaControllerTest, QuittingLeavesTheCinemaRestoresTheScreenAndDropsEverything) {
    auto controller = make();
    addGame("tiny.exe", "Tiny Game", {100, 100, 1280, 720});
    controller->enterGameCinemaFullScreen(*controller->findGameWindow({"Tiny"}), {"Tiny"}, "Tiny");
    controller->presentQuickActionMenu();
    // The mode of a screen belongs to the desktop and outlasts the program, so it has to be back
    // before the program ends. The open menu, the toast and the monitor go in the same call.
    controller->prepareForQuit();
    EXPECT_FALSE(controller->isGameCinemaActive());
    EXPECT_FALSE(controller->isQuickMenuVisible());
    EXPECT_EQ(currentMode(), 1u);
    EXPECT_FALSE(controller->isAmbientMonitorRunning());
    EXPECT_EQ(overlays->count("remove toast"), 1);
    EXPECT_FALSE(overlays->backdropUp);
}

TEST_F(CinemaControllerTest, TheNextStartRestoresABaselineACrashLeftBehind) {
    const auto journal = journalFolder.path() / "cinema-display.json";
    recordBaseline(journal, {":5", "HDMI-1", 1920, 1080, 60});
    // The state after a crash: the journal names the 1920x1080 baseline while the screen still
    // shows 1280x720. Both are set up before make, since building the controller is what restores
    // the screen.
    desktop->currentMode["HDMI-1"] = 2;
    auto controller = make();
    EXPECT_EQ(currentMode(), 1u);
    EXPECT_FALSE(std::filesystem::exists(journal));

    // Another display's journal stays for that display.
    recordBaseline(journal, {":9", "HDMI-1", 1920, 1080, 60});
    desktop->currentMode["HDMI-1"] = 2;
    // The first controller is still alive here; the unchanged mode 2 shows that neither of them
    // acts on a journal for ":9".
    auto second = make();
    EXPECT_EQ(currentMode(), 2u);
    EXPECT_TRUE(std::filesystem::exists(journal));
}

}  // namespace
}  // namespace tolvane::app::cinema
