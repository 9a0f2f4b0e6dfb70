// The store's side of the cinema mode over a written-down desktop and a virtual clock: the launch paths arm the
// wait for the game's window, the stop path and a program's end leave the mode, the toggle reports through the
// store, and the controller reaches back only through its two callbacks.
#include <gtest/gtest.h>

#include <QQuickWindow>

#include "app/cinema/StudioWindow.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/cinema/CinemaTestDoubles.h"
#include "tests/app/launch/VirtualClock.h"
#include "tests/app/platform/windows/FakeWindowService.h"
#include "tests/app/store/RecordedLaunches.h"
#include "tests/app/support/AwaitAnswer.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using optimize::testing::eventually;
using tolvane::testing::awaitAnswer;
using tolvane::testing::FakeWindowService;
using tolvane::testing::RecordingOverlays;
using tolvane::testing::VirtualTicker;

// The fake services recognise this process alone as one of ours, which is what allows the close
// action to end it.
constexpr std::int32_t kGamePid = 700;
constexpr std::uint64_t kGameWindow = 77;

// The settings these tests change or depend on. They are cleared before and after each test so
// that each store starts from the defaults.
const std::vector<std::string_view> kCinemaKeys = {
    prefs::kClassicGamesFullScreen.name, prefs::kCinemaFitDisplayMode.name, prefs::kShowTopGameControlPill.name,
    prefs::kGlobalQuickMenuEnabled.name, prefs::kShowStartupShortcutHint.name};

// The executable's name matters: it becomes the first token by which the launch wait looks for the
// window.
SteamGame tinyGame() {
    SteamGame game;
    game.appID = 4242;
    game.name = QStringLiteral("Tiny Game");
    game.installState = steam::InstallState::Installed;
    game.detectedExecutable = QStringLiteral("Tiny.exe");
    return game;
}

// The routes' recorded store, its stops ending something, over a written-down desktop.
class StoreCinemaTest : public testing::RecordedLaunches {
protected:
    StoreCinemaTest() {
        for (const std::string_view key : kCinemaKeys) Defaults::removeName(key);
        desktop->screenList = {tolvane::testing::screen("HDMI-1", {0, 0, 1920, 1080}, 60, true)};
        programStops = true;
    }
    // The store belongs to the base class and would outlive this class's members. Resetting it
    // here ends it while the desktop, the ticker and the list its callbacks write to still exist.
    ~StoreCinemaTest() override {
        store.reset();
        for (const std::string_view key : kCinemaKeys) Defaults::removeName(key);
    }

    // Builds new overlays and a new studio window at each call and points the two raw members at
    // them, so those refer to the controller created last.
    cinema::CinemaServices cinemaServices() {
        cinema::CinemaServices services;
        services.windows = desktop;
        services.ticker = ticker;
        auto recording = std::make_unique<RecordingOverlays>();
        // The raw pointer is taken before ownership moves to the services. It stays usable as long
        // as the controller holding the overlays lives.
        overlays = recording.get();
        services.overlays = std::move(recording);
        services.isOurProcess = [](std::int32_t pid) { return pid == kGamePid; };
        // No process is ever reported dead, so leaving the cinema mode in these tests has to come
        // from a stop, a toggle or the end of a recorded run.
        services.isAlive = [](std::int32_t) { return true; };
        // Records the id and ends nothing, so a test can compare exactly which processes were to
        // be closed.
        services.terminate = [this](std::int32_t pid) {
            terminated.push_back(pid);
            return true;
        };
        services.ownPid = 1;
        services.windowSystem = true;
        auto window = std::make_unique<tolvane::testing::FakeStudioWindow>();
        studioWindow = window.get();
        services.studioWindow = std::move(window);
        return services;
    }

    StoreSources sources() override {
        StoreSources s = RecordedLaunches::sources();
        // Without a delay the follow-up to a stop is due at once, so the tests need not wait for
        // it.
        s.telemetryAfterStop = 0ms;
        s.cinema = [this] { return cinemaServices(); };
        return s;
    }

    // The id, process and size stay the same in each test; only the owner and the title vary,
    // since those are what the tokens are matched against. At 800 by 600 the window does not fill
    // the 1920 by 1080 screen.
    void addGameWindow(const std::string& owner, const std::string& title) {
        desktop->add(kGameWindow, kGamePid, owner, title, {100, 100, 800, 600});
    }
    // The wait's first search and the confirming one.
    void windowFoundAndConfirmed() { ticker->advance(750ms + 350ms); }

    stores::ExternalStoreGame inBottle(const std::string& file) { return external(file, "Games"); }

    std::shared_ptr<FakeWindowService> desktop = std::make_shared<FakeWindowService>();
    std::shared_ptr<VirtualTicker> ticker = std::make_shared<VirtualTicker>();
    // Both pointers are null until the store asks for its cinema services, so they can be used
    // only after make().
    RecordingOverlays* overlays = nullptr;
    tolvane::testing::FakeStudioWindow* studioWindow = nullptr;
    std::vector<std::int32_t> terminated;
};

TEST_F(StoreCinemaTest, TheStoreKeepsOneControllerAndWithoutADesktopItActsHeadless) {
    TolvaneStore& s = make();
    // The property that QML reads must hand out the very object the accessor returns, not a second
    // controller.
    EXPECT_EQ(s.property("fullScreen").value<cinema::GameFullScreenController*>(), s.fullScreen());
    EXPECT_TRUE(s.fullScreen()->isAmbientMonitorRunning()) << "the written-down desktop counts as one";

    StoreSources bare = sources();
    // With no cinema services given, the store still has to supply a controller. Callers can use
    // it without a null check, and asking for the menu simply shows nothing.
    bare.cinema = nullptr;
    TolvaneStore plain(bare);
    ASSERT_NE(plain.fullScreen(), nullptr);
    EXPECT_FALSE(plain.fullScreen()->isAmbientMonitorRunning());
    EXPECT_FALSE(plain.fullScreen()->hasHotKey());
    plain.fullScreen()->presentQuickActionMenu();
    EXPECT_FALSE(plain.fullScreen()->isQuickMenuVisible());
}

// Follows one game through the whole path: play arms the wait, the window appears and is
// confirmed, the backdrop goes up, and the stop takes down both the mode and the wait.
TEST_F(StoreCinemaTest, APlayedGameEntersTheCinemaWhenItsWindowShowsAndTheStopLeavesIt) {
    TolvaneStore& s = make();
    s.play(tinyGame(), false);
    // The launch goes on after play() returns, so the active countdown is awaited before the wait
    // for the window is checked.
    ASSERT_TRUE(eventually([&] { return s.launchCountdown()->isActive(); }));
    EXPECT_TRUE(s.fullScreen()->isLaunchWaitRunning());
    // The executables the runtime watches, then the game's name.
    EXPECT_EQ(s.fullScreen()->watchedTokens(), (std::vector<std::string>{"Tiny.exe", "Tiny Game"}));
    EXPECT_EQ(s.fullScreen()->activeGameLabel(), QStringLiteral("Tiny Game"));

    // The window is added after the wait has been armed, as with a real launch, so the search has
    // to find it on a later tick.
    addGameWindow("Tiny.exe", "Tiny Game");
    windowFoundAndConfirmed();
    ASSERT_TRUE(s.fullScreen()->isGameCinemaActive());
    EXPECT_TRUE(overlays->backdropUp);

    // The stop answers through a callback; this waits for the answer so that the checks below see
    // the finished stop.
    EXPECT_TRUE(awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); }));
    EXPECT_FALSE(s.fullScreen()->isGameCinemaActive());
    EXPECT_FALSE(overlays->backdropUp);
    EXPECT_FALSE(s.fullScreen()->isLaunchWaitRunning());
}

TEST_F(StoreCinemaTest, WithTheAutomaticSettingOffAPlayArmsNoWait) {
    TolvaneStore& s = make();
    s.fullScreen()->setAutoFullScreenClassicGames(false);
    s.play(tinyGame(), false);
    // The countdown shows that the launch got this far. Without waiting for it, the missing window
    // wait could just mean that nothing had happened yet.
    ASSERT_TRUE(eventually([&] { return s.launchCountdown()->isActive(); }));
    EXPECT_FALSE(s.fullScreen()->isLaunchWaitRunning());
    EXPECT_TRUE(s.fullScreen()->watchedTokens().empty());
}

// Only a classic 32-bit program runs in a virtual desktop whose window is awaited; its end leaves the cinema.
TEST_F(StoreCinemaTest, AThirtyTwoBitDirectLaunchIsAwaitedByExecutableTitleAndDesktopAndItsEndLeaves) {
    // The argument is the magic number of the PE optional header: 0x10B marks a 32-bit image and
    // 0x20B a 64-bit one. The two files let the same launch path take both decisions.
    folder.write("tiny.exe", testing::pe32(0x10B));
    folder.write("big.exe", testing::pe32(0x20B));
    TolvaneStore& s = make();
    // The 64-bit program goes first, while no wait exists, so a wait armed by mistake would be
    // visible.
    s.launchExternalStoreGame(inBottle("big.exe"));
    EXPECT_FALSE(s.fullScreen()->isLaunchWaitRunning());

    s.launchExternalStoreGame(inBottle("tiny.exe"));
    // The last token is the title without its spaces, the name the virtual desktop goes by.
    EXPECT_EQ(s.fullScreen()->watchedTokens(), (std::vector<std::string>{"tiny.exe", "Tiny Game", "TinyGame"}));
    // The owner is explorer.exe and not the game, so the window can be matched only through the
    // desktop name in its title.
    addGameWindow("explorer.exe", "TinyGame - Wine desktop");
    windowFoundAndConfirmed();
    ASSERT_TRUE(s.fullScreen()->isGameCinemaActive());
    EXPECT_EQ(overlays->backdropLabel, QStringLiteral("Tiny Game"));

    // Both launches were recorded in order: index 0 is big.exe and index 1 is tiny.exe, whose end
    // has to leave the mode.
    ASSERT_EQ(runs.size(), 2u);
    runs[1].ended({0, {}, {}});
    ASSERT_TRUE(eventually([&] { return !s.fullScreen()->isGameCinemaActive(); }));
    EXPECT_FALSE(s.activeDirectExecutable().has_value());
}

TEST_F(StoreCinemaTest, AThirtyTwoBitStandaloneProgramIsAwaitedToo) {
    folder.write("Classic Racer.exe", testing::pe32(0x10B));
    TolvaneStore& s = make();
    WindowsProgram program;
    program.name = QStringLiteral("Classic Racer");
    program.path = QString::fromStdString((folder.path() / "Classic Racer.exe").string());
    program.engineLabel = QStringLiteral("CrossOver");
    // The bottle's name is found in the background after the store starts, so the launch waits
    // until it is known.
    ASSERT_TRUE(eventually([&] { return s.appModel()->bottleName().has_value(); }));
    s.launchStandalone(program);
    // The executable keeps the space in its file name; only the desktop name, made from the title,
    // loses it.
    EXPECT_EQ(s.fullScreen()->watchedTokens(),
              (std::vector<std::string>{"Classic Racer.exe", "Classic Racer", "ClassicRacer"}));
    EXPECT_TRUE(s.fullScreen()->isLaunchWaitRunning());
}

// An imported classic game's window is awaited for the cinema mode (the wait shows the start-up hint itself); any
// other imported launch shows the hint when its setting is on.
TEST_F(StoreCinemaTest, AnImportedClassicGameIsAwaitedAndOtherImportedLaunchesShowTheHint) {
    folder.write("tiny.exe", testing::pe32(0x10B));
    folder.write("big.exe", testing::pe32(0x20B));
    TolvaneStore& s = make();
    ASSERT_TRUE(eventually([&] { return s.appModel()->bottleName().has_value(); }));
    struct Case {
        const char* file;
        bool automatic;
        bool hint;
        bool awaited;
    };
    // The window is awaited when the file is 32-bit and the automatic setting is on. With the
    // setting off, tiny.exe behaves like any other launch and shows just the hint. The last row
    // must be an awaited one, because the code after the loop uses its wait.
    const std::vector<Case> cases{
        {"big.exe", true, true, false},  {"big.exe", true, false, false}, {"tiny.exe", false, true, false},
        {"tiny.exe", true, false, true}, {"tiny.exe", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.automatic ? " automatic" : "") + (c.hint ? " hint" : ""));
        s.fullScreen()->setAutoFullScreenClassicGames(c.automatic);
        s.fullScreen()->setShowStartupShortcutHint(c.hint);
        importer::ImportedGame game;
        game.kind = importer::ImportedGameKind::windowsGame;
        game.title = "Tiny Game";
        game.targetPath = (folder.path() / c.file).string();
        s.launchImportedGame(game);
        EXPECT_EQ(s.fullScreen()->isLaunchWaitRunning(), c.awaited);
        if (c.awaited) {
            EXPECT_EQ(s.fullScreen()->watchedTokens(), (std::vector<std::string>{"tiny.exe", "Tiny Game", "TinyGame"}));
        }
        // Whether the wait or the launch itself puts up the hint, it follows the hint setting
        // alone. The previous row's hint has to be gone by now for this to hold.
        EXPECT_EQ(overlays->toastUp, c.hint);
        if (c.hint) {
            EXPECT_EQ(overlays->toastTitle, QStringLiteral("Tiny Game"));
        }
        // An awaited launch adds the cinema words, for example "Launching Tiny Game (tiny.exe) in
        // Cinema Full Screen…"; the others end right after the file name.
        EXPECT_TRUE(s.appModel()->log().endsWith(
            QStringLiteral("Launching Tiny Game (") + QString::fromLatin1(c.file) + QLatin1Char(')') +
            (c.awaited ? QStringLiteral(" in Cinema Full Screen") : QString()) + QStringLiteral("…\n")))
            << s.appModel()->log().toStdString();
        // The last row is not cleaned up, so its wait is still running when the window is added
        // after the loop.
        if (&c != &cases.back()) {
            ticker->advance(5s);  // the hint goes
            // Leaves the mode between rows so that a wait armed by this row cannot be taken for
            // one of the next.
            s.fullScreen()->exitGameCinemaFullScreen();
        }
    }
    addGameWindow("explorer.exe", "TinyGame - Wine desktop");
    windowFoundAndConfirmed();
    EXPECT_TRUE(s.fullScreen()->isGameCinemaActive());
}

// The toggle hands the running game's tokens and title over and reports the answer in the log and the banner.
TEST_F(StoreCinemaTest, TheToggleReportsTheControllersAnswerAndLeavesOnTheSecondPress) {
    TolvaneStore& s = make();
    // With no game window to act on, the toggle falls back to the studio's own window and says so.
    s.toggleActiveGameFullScreen();
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Toggled Tolvane Studio Full Screen.")) << "no game window";

    // A 64-bit program arms no wait of its own, so entering the cinema below is the work of the
    // toggle. It takes effect at once, without the ticker moving.
    folder.write("tiny.exe", testing::pe32(0x20B));
    s.launchExternalStoreGame(inBottle("tiny.exe"));
    addGameWindow("tiny.exe", "Tiny Game");
    s.toggleActiveGameFullScreen();
    ASSERT_TRUE(s.fullScreen()->isGameCinemaActive());
    EXPECT_TRUE(
        s.bannerNotice().startsWith(QStringLiteral("Cinema Full Screen active for Tiny Game — press Ctrl+Alt+S")))
        << s.bannerNotice().toStdString();
    EXPECT_TRUE(s.appModel()->log().contains(s.bannerNotice()));
    // The running game's own tokens first, the generic ones last.
    EXPECT_EQ(s.fullScreen()->watchedTokens().front(), "tiny.exe");
    EXPECT_EQ(s.fullScreen()->watchedTokens().back(), "wine");

    s.toggleActiveGameFullScreen();
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Exited Cinema Full Screen."));
    EXPECT_FALSE(s.fullScreen()->isGameCinemaActive());
}

// Closing from the overlays runs the store's stop path and ends only our own process; bringing the application
// forward ends the countdown.
TEST_F(StoreCinemaTest, TheControllersCallbacksRunTheStopPathAndCancelTheCountdown) {
    folder.write("tiny.exe", testing::pe32(0x20B));
    TolvaneStore& s = make();
    s.launchExternalStoreGame(inBottle("tiny.exe"));
    addGameWindow("tiny.exe", "Tiny Game");
    s.toggleActiveGameFullScreen();
    ASSERT_TRUE(s.fullScreen()->isGameCinemaActive());
    // Checked before closing, so that the missing session afterwards means it was ended and not
    // that it had never begun.
    ASSERT_TRUE(s.playtime()->activeSessionKey().has_value());

    s.fullScreen()->closeActiveGame();
    EXPECT_FALSE(s.fullScreen()->isGameCinemaActive());
    EXPECT_FALSE(s.playtime()->activeSessionKey().has_value()) << "the stop path ended the play-time session";
    EXPECT_FALSE(s.activeDirectExecutable().has_value());
    // The other effects of closing are visible on return, but ending the processes happens on
    // another thread and has to be awaited.
    ASSERT_TRUE(eventually([&] { return programStopCalls == 1; })) << "the processes are ended off the GUI thread";
    EXPECT_EQ(stoppedPrograms, (std::vector<std::vector<std::string>>{{"tiny.exe"}}));
    EXPECT_EQ(terminated, std::vector<std::int32_t>{kGamePid});

    // The first launch was closed above, so a new one is needed to have a countdown that can be
    // cancelled.
    s.launchExternalStoreGame(inBottle("tiny.exe"));
    ASSERT_TRUE(s.launchCountdown()->isActive());
    s.fullScreen()->bringTolvaneForward();
    EXPECT_FALSE(s.launchCountdown()->isActive());
}

// The countdown minimised the main window for the program: when the program ends, the window comes back and the
// header's pill (the running name or the countdown) goes, unless a later launch owns them by then.
TEST_F(StoreCinemaTest, TheMainWindowComesBackAndThePillGoesWhenANativeProgramOrAnInstallerEnds) {
    // The literal is split after \x7f because the E that follows is a hexadecimal digit and would
    // be read as part of the escape. The length is given so that exactly these six bytes are
    // written.
    const fs::path program = folder.write("native/game", std::string("\x7f"
                                                                     "ELF\x02\x01",
                                                                     6));
    // A freshly written file is not executable, and a native program is started directly, so it
    // needs the permission.
    fs::permissions(program, fs::perms::owner_all);
    folder.write("setup.exe", testing::pe32(0x20B));
    TolvaneStore& s = make();
    ASSERT_TRUE(eventually([&] { return s.appModel()->bottleName().has_value(); }));
    importer::ImportedGame installer;
    installer.kind = importer::ImportedGameKind::windowsInstaller;
    installer.title = "Big Setup";
    installer.targetPath = (folder.path() / "setup.exe").string();
    importer::ImportedGame native;
    native.kind = importer::ImportedGameKind::macApp;
    native.title = "Native Game";
    native.targetPath = program.string();
    // Three ways to start a program whose end must restore the window: a native store game, an
    // imported native game and an imported installer.
    const std::vector<std::function<void()>> launches = {[&] { s.launchExternalStoreGame(external("native/game")); },
                                                         [&] { s.launchImportedGame(native); },
                                                         [&] { s.launchImportedGame(installer); }};
    for (std::size_t index = 0; index < launches.size(); ++index) {
        SCOPED_TRACE(index);
        launches[index]();
        ASSERT_EQ(runs.size(), index + 1);
        EXPECT_TRUE(s.launchCountdown()->isActive());
        // The counter keeps growing across the launches, so each round compares with its own
        // starting value and expects exactly one more.
        const int before = studioWindow->broughtForward;
        runs.back().ended({0, {}, {}});
        ASSERT_TRUE(eventually([&] { return !s.launchCountdown()->isActive(); }));
        EXPECT_EQ(studioWindow->broughtForward, before + 1);
        EXPECT_FALSE(s.appModel()->running());
    }

    // A program that cannot start ends its countdown too.
    startError = "Exec format error";
    // The start fails, so no run will ever report an end. The countdown has to be cleared by the
    // failure itself.
    s.launchExternalStoreGame(external("native/game"));
    ASSERT_TRUE(eventually([&] { return !s.launchCountdown()->isActive(); }));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Could not open Tiny Game: Exec format error"));
    // The launches that follow have to succeed again.
    startError.clear();

    // A program that ends after another launch began leaves that launch's countdown and window alone.
    s.launchExternalStoreGame(external("native/game"));
    s.launchImportedGame(installer);
    const int before = studioWindow->broughtForward;
    // The installer's run is the last one, so the one before it is the native game that has been
    // overtaken.
    runs[runs.size() - 2].ended({0, {}, {}});
    // Nothing is expected to change, so there is no condition to wait for. The pending work is let
    // through first, or the checks could pass merely by being early.
    optimize::testing::settle();
    EXPECT_TRUE(s.launchCountdown()->isActive());
    EXPECT_EQ(s.appModel()->running(), QStringLiteral("Big Setup"));
    EXPECT_EQ(studioWindow->broughtForward, before);
}

TEST_F(StoreCinemaTest, PlayOnAnImportedConsoleGameTakesTheMainWindowFullScreen) {
    // Four signature bytes followed by zeros: enough for the file to be taken as a cartridge, with
    // no real program in it.
    folder.write("roms/cart.nes", std::string("NES\x1a", 4) + std::string(16 + 16384 + 8192, '\0'));
    TolvaneStore& s = make();
    importer::ImportedGame game;
    game.kind = importer::ImportedGameKind::consoleGame;
    game.title = "Cart";
    game.targetPath = (folder.path() / "roms/cart.nes").string();
    s.launchImportedGame(game);
    // Playing a console game stays inside the application: it moves to the consoles section and
    // makes the main window full screen, with no external window to wait for.
    EXPECT_EQ(s.selectedSection(), StudioSection::consoles);
    EXPECT_TRUE(studioWindow->fullScreen);
    EXPECT_TRUE(s.fullScreen()->isTolvaneFullScreen());
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Launching Cart (Zovavov) in Full Screen.")));
}

// The countdown's minimising leaves the cinema mode's windows alone, the frameless backdrop included.
TEST(CountdownMinimise, LeavesTheCinemaOverlaysAlone) {
    // The ordinary window is the control: it shows that minimising really took place, so the
    // backdrop's state means something.
    QQuickWindow ordinary;
    ordinary.show();
    QQuickWindow backdrop;
    backdrop.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // This property is what sets an overlay apart from other windows, so it has to be in place
    // before the windows are minimised.
    backdrop.setProperty(cinema::kOverlayWindowProperty, true);
    backdrop.show();
    // Uses the real system sources and not a fake, so the actual walk over the application's
    // windows is tested.
    launch::LaunchCountdownController::Sources::system().minimizeWindows();
    EXPECT_TRUE(ordinary.windowStates().testFlag(Qt::WindowMinimized));
    EXPECT_FALSE(backdrop.windowStates().testFlag(Qt::WindowMinimized));
}

}  // namespace
}  // namespace tolvane::app
