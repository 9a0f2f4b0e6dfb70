/*
 * Drives the full-screen controller with real windows and reads the outcome back from the X
 * server, not only from the controller's own state. The desktop fixture shares one X session
 * across the program, while each test has its own window service, journal folder and controller.
 * The Wine fixture puts a whole store on the same services, so a launch runs from the store
 * through a scripted engine to a Wine process, whose window the controller then has to find.
 * Windows and focus change asynchronously, so most checks poll with qWaitFor, which also keeps
 * Qt's event loop turning.
 */
#include <gtest/gtest.h>
#include <xcb/xcb_ewmh.h>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/cinema/DisplayBaselineJournal.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/cinema/QuickCinemaOverlays.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/platform/process/ProcessTable.h"
#include "app/platform/windows/ProcessOwner.h"
#include "app/platform/windows/X11WindowService.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/platform/windows/TestRandrModes.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

// The cinema mode on a real X server with a real window manager: the application's own windows drawn by Qt's
// X11 platform, other programs' windows, the global shortcut pressed with xdotool. It needs the application to
// run on that server, so it runs as its own CTest entry under xvfb-run, labelled "xvfb" and kept out of
// the quick run, which draws offscreen. The store's launch of a real Windows program under Debian's Wine makes a Wine
// prefix first, which is slow: it has a CTest entry of its own, labelled "wine".
namespace tolvane::app::cinema {
namespace {

using platform::WindowRecord;
using tolvane::testing::TestXSession;

// Asks the window manager for its client list on screen 0, over a connection of its own, so each
// call is a fresh reading. A failure at any step gives an empty list, in which indexIn finds
// nothing.
std::vector<std::uint32_t> stackingBottomFirst(const std::string& display) {
    std::vector<std::uint32_t> stack;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    xcb_ewmh_connection_t ewmh{};
    // The error check comes first so that no atom requests go out on a broken connection.
    if (xcb_connection_has_error(connection) == 0 &&
        xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr) != 0) {
        xcb_ewmh_get_windows_reply_t list;
        if (xcb_ewmh_get_client_list_stacking_reply(&ewmh, xcb_ewmh_get_client_list_stacking(&ewmh, 0), &list,
                                                    nullptr) != 0) {
            // Copied before the wipe, because list.windows points into the reply that the wipe
            // frees.
            stack.assign(list.windows, list.windows + list.windows_len);
            xcb_ewmh_get_windows_reply_wipe(&list);
        }
        xcb_ewmh_connection_wipe(&ewmh);
    }
    // Needed on the failure path too: xcb_connect returns an object to release even when the
    // connection failed.
    xcb_disconnect(connection);
    return stack;
}

// A higher index is nearer the top, and -1 means the window is not in the list. X window ids have
// 32 bits, so narrowing the wider id loses nothing.
long indexIn(const std::vector<std::uint32_t>& stack, std::uint64_t id) {
    const auto at = std::find(stack.begin(), stack.end(), static_cast<std::uint32_t>(id));
    return at == stack.end() ? -1 : at - stack.begin();
}

// One number of xwininfo's report, such as "Absolute upper-left X".
int xwininfoValue(TestXSession& session, std::uint64_t id, const std::string& field) {
    const std::string report = session.output({"xwininfo", "-id", std::to_string(id)});
    const auto at = report.find(field + ":");
    if (at == std::string::npos) return -1;
    // Starts behind the field's name and colon: for "Width: 640" atoi sees " 640", skips the space
    // and stops at the end of the digits.
    return std::atoi(report.c_str() + at + field.size() + 1);
}

// Gives each test a controller on the real desktop and undoes what the test left there. A test
// calls makeController itself, because some must prepare display modes or take the shortcut first.
// The overlays pointer, and with it expectPresented, is usable only after desktopServices has run.
class CinemaDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The checks look up Qt's window ids on the X server, which works only when Qt itself
        // draws through X11.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        ASSERT_TRUE(sharedSessionReady());
        windows = std::make_shared<platform::X11WindowService>(session.display());
        originalMode = windows->currentDisplayMode(windows->screens().at(0).name);
        ASSERT_TRUE(originalMode);
    }
    void TearDown() override {
        // The controller goes first, so it does not react to its windows vanishing when the
        // clients are stopped. Releasing it restores no display mode, which is why the mode is
        // switched back separately below.
        controller.reset();
        for (const pid_t pid : started) session.stopClient(pid);
        // TearDown also runs after a failed SetUp. The mode is set only once the window service
        // exists, so this one check covers both.
        if (originalMode) windows->switchDisplayMode(windows->screens().at(0).name, originalMode->id);
    }

    // Uses the application's own windows, overlays, shortcut and process calls. Replaced are the
    // rule for which processes are ours, the opening of the home folder and the place of the
    // journal.
    CinemaServices desktopServices() {
        CinemaServices services;
        services.windows = windows;
        services.ticker = std::make_shared<EventLoopTicker>();
        auto quick = std::make_unique<QuickCinemaOverlays>(windows, QStringLiteral(TOLVANE_QML_DIR));
        // Taken before the move, as the services own the overlays from then on. Each call points
        // the member at the newest overlays, and it must not be used after their controller is
        // gone.
        overlays = quick.get();
        services.overlays = std::move(quick);
        services.studioWindow = std::make_unique<ApplicationStudioWindow>();
        const std::string display = session.display();
        services.grabHotKey = [display] { return platform::GlobalHotKey::grabCtrlAltS(display); };
        // Looks in the set at the time of the call, so a test can fill it after the controller is
        // made, once it knows the game's pid.
        services.isOurProcess = [this](std::int32_t pid) { return ours.contains(pid); };
        services.isAlive = platform::processIsRunning;
        services.terminate = platform::sendTermination;
        services.openHomeFolder = [] {};
        services.ownPid = platform::currentProcessID();
        services.windowSystem = true;
        services.displayName = session.display();
        // The path is the same for every controller of one test, so a second one finds the journal
        // that the first left behind.
        services.displayJournal = journal.path() / "cinema-display.json";
        return services;
    }
    // The new controller is built before the assignment releases an old one. A test that plays a
    // restart therefore resets the old one first.
    void makeController() { controller = std::make_unique<GameFullScreenController>(desktopServices()); }

    // Finds the window by title alone, so a title should be unique among the open windows. If none
    // appears, the test is marked failed and goes on with an empty record.
    WindowRecord openTerminal(const std::string& title, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments = {"xterm", "-T", title, "-geometry", "100x30"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const pid_t pid = spawn(arguments);
        const auto window = TestXSession::awaitWindow(*windows, [&](auto& w) { return w.title == title; });
        EXPECT_TRUE(window) << title;
        if (window) {
            // Closing a game decides by the window's pid, so the window must name the process that
            // was started here.
            EXPECT_EQ(window->pid, pid);
        }
        return window.value_or(WindowRecord{});
    }

    // Terminals size in whole character cells: the result is the largest size of cells within the asked one.
    WindowRecord resizeWithin(const WindowRecord& window, int width, int height) {
        session.output(
            {"xdotool", "windowsize", std::to_string(window.id), std::to_string(width), std::to_string(height)});
        std::optional<WindowRecord> now;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                now = TestXSession::awaitWindow(
                    *windows, [&](auto& w) { return w.id == window.id; }, 1);
                // Accepts up to 39 pixels less than asked in each direction: for 1280 by 720 that
                // is a width of 1241 to 1280 and a height of 681 to 720.
                return now && now->bounds.width > width - 40 && now->bounds.width <= width &&
                       now->bounds.height > height - 40 && now->bounds.height <= height;
            },
            5000));
        // After a timeout this is the last size seen, and the old record only if the window was
        // not found at all.
        return now.value_or(window);
    }

    // Takes the window from the controller's own search, so that search is tested along with the
    // entry. A failed assertion ends only this helper, not the test that called it.
    void enterFor(const std::string& title) {
        const std::optional<DiscoveredGameWindow> window = controller->findGameWindow({title});
        ASSERT_TRUE(window) << title;
        controller->enterGameCinemaFullScreen(*window, {title}, QString::fromStdString(title));
    }

    // The cinema mode as the window manager shows it: the backdrop screen-sized and directly below the game, the
    // game centred, the pill above it. The backdrop's window id, 0 without one.
    std::uint64_t expectPresented(const WindowRecord& game) {
        QQuickWindow* backdrop = overlays->backdropWindow();
        EXPECT_NE(backdrop, nullptr);
        // An EXPECT does not stop the function, so the null pointer needs its own way out.
        if (backdrop == nullptr) return 0;
        const std::uint64_t backdropID = backdrop->winId();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto stack = stackingBottomFirst(session.display());
                const long gameAt = indexIn(stack, game.id);
                // The game must be above index 0: at 0 a missing backdrop, whose index is -1,
                // would equal gameAt - 1 and pass.
                return gameAt > 0 && indexIn(stack, backdropID) == gameAt - 1;
            },
            3000))
            << "the backdrop directly below the game";
        EXPECT_EQ(xwininfoValue(session, backdropID, "Width"), TestXSession::kWidth);
        EXPECT_EQ(xwininfoValue(session, backdropID, "Height"), TestXSession::kHeight);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const int x = xwininfoValue(session, game.id, "Absolute upper-left X");
                const int y = xwininfoValue(session, game.id, "Absolute upper-left Y");
                const int width = xwininfoValue(session, game.id, "Width");
                const int height = xwininfoValue(session, game.id, "Height");
                // One pixel of play covers the halving of an odd remainder: with 723 pixels left
                // over the middle is 361.5, the division gives 361, and 362 passes as well.
                return std::abs(x - (TestXSession::kWidth - width) / 2) <= 1 &&
                       std::abs(y - (TestXSession::kHeight - height) / 2) <= 1;
            },
            3000))
            << "the game centred";
        EXPECT_NE(overlays->pillWindow(), nullptr);
        if (overlays->pillWindow() == nullptr) return backdropID;
        const std::uint64_t pillID = overlays->pillWindow()->winId();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto stack = stackingBottomFirst(session.display());
                // Other windows may lie between the two. A missing pill has index -1 and can never
                // pass.
                return indexIn(stack, pillID) > indexIn(stack, game.id);
            },
            3000))
            << "the pill above the game";
        return backdropID;
    }

    // Gives text so that a failed comparison shows both sizes, and "none" when the mode cannot be
    // read.
    std::string currentSize() {
        const auto mode = windows->currentDisplayMode(windows->screens().at(0).name);
        return mode ? std::to_string(mode->width) + "x" + std::to_string(mode->height) : "none";
    }

    // One window manager for the whole program: the server is xvfb-run's and outlives every test.
    static TestXSession& sharedSession() {
        static TestXSession shared;
        return shared;
    }
    static bool sharedSessionReady() {
        // Attaches once and remembers the result, so after a failure each later test stops in
        // SetUp without another attempt.
        static const bool ready = [] {
            const char* display = std::getenv("DISPLAY");
            // The null check must come first, as attach would otherwise be handed a null DISPLAY.
            return display != nullptr && sharedSession().attach(display);
        }();
        return ready;
    }
    pid_t spawn(const std::vector<std::string>& arguments) {
        const pid_t pid = session.spawn(arguments);
        // Noted at once, so TearDown stops the program even when the test fails right after.
        started.push_back(pid);
        return pid;
    }

    TestXSession& session = sharedSession();
    std::vector<pid_t> started;
    std::shared_ptr<platform::X11WindowService> windows;
    std::optional<platform::DisplayModeRecord> originalMode;
    tolvane::testing::TempDir journal;
    QuickCinemaOverlays* overlays = nullptr;
    std::unique_ptr<GameFullScreenController> controller;
    // The pids a close may end. Empty at first, so no process counts as ours until a test says so.
    std::set<std::int32_t> ours;
};

// Linux lists each thread of the process as a folder whose comm file holds the name, cut to 15
// characters; a longer name passed in would never match. A thread that ends during the walk leaves
// the name empty and is not counted.
int threadsNamed(const std::string& wanted) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == wanted) ++count;
    }
    return count;
}

// Most runs show no overlay: building the overlays starts no QML engine (each has a loader thread of its own).
TEST(QuickCinemaOverlaysAtStart, HoldNoQmlEngineBeforeTheFirstOverlay) {
    // Counted before and after, because earlier tests in the same program may have left loader
    // threads running.
    const int loaders = threadsNamed("QQmlThread");
    const QuickCinemaOverlays overlays(nullptr, QStringLiteral(TOLVANE_QML_DIR));
    EXPECT_EQ(threadsNamed("QQmlThread"), loaders);
}

TEST_F(CinemaDesktopTest, AScheduledLaunchPutsTheBackdropDirectlyBelowTheCentredGameAndEndsWithIt) {
    makeController();
    // Scheduled before the game exists, so the controller has to notice the window when it
    // appears.
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game"}, "Tiny Game");
    const pid_t game = spawn({"xterm", "-T", "Tiny Game", "-geometry", "100x30"});
    const auto window = TestXSession::awaitWindow(*windows, [](auto& w) { return w.title == "Tiny Game"; });
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->isGameCinemaActive(); }, 3000));

    const std::uint64_t backdropID = expectPresented(*window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.activeWindow() == window->id; }, 3000));

    // Nobody tells the controller; it must find out by itself that the game is gone.
    session.stopClient(game);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->isGameCinemaActive(); }, 3000));
    EXPECT_EQ(overlays->backdropWindow(), nullptr);
    // Uses the id saved earlier, since the overlays no longer have a backdrop to ask. This shows
    // that the window left the screen and not just the object.
    EXPECT_TRUE(QTest::qWaitFor([&] { return indexIn(stackingBottomFirst(session.display()), backdropID) < 0; }, 3000))
        << "the backdrop is unmapped";
}

TEST_F(CinemaDesktopTest, TheShortcutTogglesTheQuickMenuAndEscapeGivesTheGameBackItsFocus) {
    makeController();
    ASSERT_TRUE(controller->hasHotKey());
    const WindowRecord game = openTerminal("Tiny Game");
    enterFor("Tiny Game");
    // The game must hold the focus before the menu opens, or there would be nothing to give back
    // at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.activeWindow() == game.id; }, 3000));

    session.output({"xdotool", "key", "ctrl+alt+s"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isQuickMenuVisible(); }, 3000));
    QQuickWindow* menu = overlays->quickMenuWindow();
    ASSERT_NE(menu, nullptr);
    // Kept for all the checks below: the same X window is shown, hidden and shown again. The
    // server is asked too, because the controller's flag can change before the window is mapped.
    const std::uint64_t menuID = menu->winId();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return session.output({"xwininfo", "-id", std::to_string(menuID)}).find("IsViewable") != std::string::npos;
        },
        3000))
        << "mapped";
    session.output({"xdotool", "key", "ctrl+alt+s"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->isQuickMenuVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return session.output({"xwininfo", "-id", std::to_string(menuID)}).find("IsUnMapped") != std::string::npos;
        },
        3000))
        << "unmapped";

    session.output({"xdotool", "key", "ctrl+alt+s"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isQuickMenuVisible(); }, 3000));
    // Gives the reopened menu time to be ready for keys, which the controller's flag alone does
    // not promise.
    QTest::qWait(300);
    // Sent straight to the menu's window, so the result does not depend on which window has the
    // focus.
    session.output({"xdotool", "key", "--window", std::to_string(menuID), "Escape"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->isQuickMenuVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.activeWindow() == game.id; }, 3000));
}

TEST_F(CinemaDesktopTest, WithTheShortcutHeldElsewhereTheMenuStillOpens) {
    // X lets only one client grab a key combination. The holder is taken before the controller is
    // made and lives to the end of the test, so the controller's own grab must fail.
    std::unique_ptr<platform::GlobalHotKey> holder = platform::GlobalHotKey::grabCtrlAltS(session.display());
    ASSERT_NE(holder, nullptr);
    makeController();
    EXPECT_FALSE(controller->hasHotKey());
    session.output({"xdotool", "key", "ctrl+alt+s"});
    // Nothing is expected to happen, so there is no condition to poll for; the wait leaves time
    // for a menu that should not open.
    QTest::qWait(300);
    EXPECT_FALSE(controller->isQuickMenuVisible());
    controller->presentQuickActionMenu();
    EXPECT_TRUE(controller->isQuickMenuVisible());
    controller->dismissQuickActionMenu();
}

TEST_F(CinemaDesktopTest, ToggleOnAPlainProgramSetsItsOwnFullScreenState) {
    makeController();
    const WindowRecord terminal = openTerminal("Plain Term");
    // The returned text only announces the attempt. The outcome comes later as the status note,
    // which is why the note is awaited before the window's state is read.
    EXPECT_EQ(controller->toggleActiveGameFullScreen({"Plain Term"}, std::nullopt),
              QStringLiteral("Entering Full Screen for Plain Term…"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->lastStatusNote().has_value(); }, 5000));
    EXPECT_EQ(controller->lastStatusNote(), QStringLiteral("Entered native Linux Full Screen for Plain Term."));
    EXPECT_TRUE(windows->hasFullScreenState(terminal.id));
    // A plain program becomes full screen through the window manager, without the cinema mode.
    EXPECT_FALSE(controller->isGameCinemaActive());
}

TEST_F(CinemaDesktopTest, CloseEndsOurGameAndNothingElse) {
    makeController();
    // Its title is one of the search terms below, so only the owner of the process tells it from
    // the game.
    const WindowRecord stranger = openTerminal("Steam");
    const WindowRecord game = openTerminal("Tiny Game");
    ours = {game.pid};
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game", "Steam", "wine"}, "Tiny Game");
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isGameCinemaActive(); }, 3000));
    controller->closeActiveGame();
    // Our children stay zombies until the session reaps them, so their windows tell whether they ended.
    const auto shown = [&](std::uint64_t id) {
        const auto list = windows->windowsFrontToBack();
        return std::any_of(list.begin(), list.end(), [&](const WindowRecord& w) { return w.id == id; });
    };
    // Waiting for the game to vanish first gives the close time to act, so the check on the
    // stranger after it means something.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(game.id); }, 5000));
    EXPECT_TRUE(shown(stranger.id));

    // With only the stranger left, a close finds the terminal titled "Steam" and leaves it running.
    controller->scheduleAutoFullScreenForClassicLaunch({"Tiny Game", "Steam", "wine"}, "Tiny Game");
    // Shows that the close has a window to find. Without this the last check could pass merely
    // because the search came back empty.
    ASSERT_TRUE(controller->findGameWindow({"Tiny Game", "Steam", "wine"}));
    controller->closeActiveGame();
    QTest::qWait(500);
    EXPECT_TRUE(shown(stranger.id));
}

TEST_F(CinemaDesktopTest, FittingSwitchesTheCrtcAndLeavingOrTheNextStartRestoresIt) {
    tolvane::testing::TestRandrModes modes(session.display());
    ASSERT_NE(modes.add(1280, 720, 60), 0u);
    ASSERT_NE(modes.add(1024, 600, 60), 0u);
    makeController();
    const WindowRecord game = openTerminal("Tiny Game");
    // The terminal ends up wider than 1024 and no larger than 1280 by 720, so of the two added
    // modes only the larger can hold it.
    const WindowRecord sized = resizeWithin(game, 1280, 720);
    ASSERT_GT(sized.bounds.width, 1024) << "too wide for the smaller mode";
    enterFor("Tiny Game");
    EXPECT_EQ(currentSize(), "1280x720");
    // A second opinion from xrandr, independent of the window service that made the switch.
    EXPECT_NE(session.output({"xrandr"}).find("current 1280 x 720"), std::string::npos);
    controller->exitGameCinemaFullScreen();
    EXPECT_EQ(currentSize(), "1366x768");

    // A run that ends without leaving (killed) leaves its journal; the next start puts the mode back.
    enterFor("Tiny Game");
    EXPECT_EQ(currentSize(), "1280x720");
    EXPECT_TRUE(std::filesystem::exists(journal.path() / "cinema-display.json"));
    // Stands in for the killed run: the controller goes away without leaving the cinema mode, so
    // the mode and the journal both stay.
    controller.reset();
    EXPECT_EQ(currentSize(), "1280x720") << "nothing restores on release";
    // Building the controller is enough to restore the mode from the journal, which is removed
    // afterwards so that it is not applied again.
    makeController();
    EXPECT_EQ(currentSize(), "1366x768");
    EXPECT_FALSE(std::filesystem::exists(journal.path() / "cinema-display.json"));
}

// The store over this desktop, its Steam games started by a scripted engine that runs them with Debian's Wine in
// a prefix that is the chosen bottle: the cinema controller decides what is ours by the real rule, and the store
// stops games as the application does.
class CinemaWineTest : public CinemaDesktopTest {
protected:
    StoreSources storeSources(const std::map<std::string, std::string>& wine, const std::filesystem::path& exe) {
        StoreSources s;
        s.supportFolder = [this] { return journal.path() / "support"; };
        s.hostSnapshot = [] { return model::HostSnapshot{}; };
        s.scan = [] { return ScanResult{}; };
        s.activeBottle = [] { return QString::fromStdString(CrossOverEngine::discoverBottleName()); };
        s.bottleConfig = [this] { return journal.path() / "cxbottle.conf"; };
        s.optimizerRuntime = [] { return std::make_shared<optimize::testing::ScriptedRuntime>(); };
        // The environment and the program's path are captured by value, because the store calls
        // this after storeSources has returned.
        s.engineServices = [this, wine, exe] {
            EngineServices e;
            e.crossOverInstalled = [] { return true; };
            e.steamExecutable = [this] { return journal.path() / "steam.exe"; };
            e.discoverBottleName = [] { return QString::fromStdString(CrossOverEngine::discoverBottleName()); };
            // Ignores the launch arguments and callbacks and just starts the program. The pid goes
            // into two lists: started, for the clean-up, and games, whose growing size tells the
            // test that the launch has happened.
            e.launchSteamGame = [this, wine, exe](const SteamGame&, const std::vector<std::string>&,
                                                  const std::vector<std::string>&,
                                                  std::function<void(const catalogue::LaunchPhase&)>,
                                                  std::function<void(const std::string&)>) {
                const pid_t game = session.spawn({"wine", exe.string()}, wine);
                started.push_back(game);
                games.push_back(game);
            };
            // The real stop, so ending a game takes the application's own path to the process.
            e.stopGame = EngineServices::system().stopGame;
            return e;
        };
        s.hudSettings = &hud;
        s.cinema = [this] {
            CinemaServices services = desktopServices();
            // Replaces the fixture's set of pids with the engine's own rule. The rest comes from
            // desktopServices, which also points overlays at the store's overlays, so
            // expectPresented works here too.
            services.isOurProcess = [](std::int32_t pid) { return CrossOverEngine::isOurProcess(pid); };
            return services;
        };
        return s;
    }

    // Matches the pid as well as the title, since two games with the same title run at once later
    // on. The long limit allows for Wine's slow start, and an empty result reports the timeout.
    std::optional<WindowRecord> awaitGameWindow(pid_t pid) {
        std::optional<WindowRecord> found;
        (void)QTest::qWaitFor(
            [&] {
                for (const WindowRecord& window : windows->windowsFrontToBack()) {
                    if (window.title == "Tiny Game" && window.pid == pid) found = window;
                }
                return found.has_value();
            },
            90000);
        return found;
    }

    bool shown(std::uint64_t id) {
        const auto list = windows->windowsFrontToBack();
        return std::any_of(list.begin(), list.end(), [&](const WindowRecord& w) { return w.id == id; });
    }

    // The store gets a pointer to this, so it has to outlive the store, which is local to the
    // test.
    HUDSettings hud{[this] { return journal.path() / "hud.conf"; }};
    // In order of launch: games[0] belongs to the first play and games[1] to the second.
    std::vector<pid_t> games;
};

TEST_F(CinemaWineTest, AStoreLaunchedWineGameEntersTheCinemaLeavesWithItAndCloseEndsOnlyTheGame) {
    if (!app::testing::onPath("wine") || !app::testing::onPath("x86_64-w64-mingw32-gcc")) {
        TOLVANE_SKIP_MISSING("wine or gcc-mingw-w64-x86-64");
    }
    tolvane::testing::TempDir work;
    const std::filesystem::path source = work.write("tiny.c", app::testing::kTinyGameSource);
    ASSERT_EQ(tolvane::testing::runTool(
                  {"x86_64-w64-mingw32-gcc", "-O2", "-mwindows", "-o", "TinyGame.exe", source.string()}, work.path()),
              0);
    app::testing::BottleTree bottles;
    // The pid in the name keeps runs at the same time from sharing a bottle.
    const std::string bottle = "Cinema-" + std::to_string(::getpid());
    const std::filesystem::path prefix = bottles.addBottle(bottle, true);
    // Clears any drive_c the bottle already has, so that wineboot sets up its own in the prefix.
    std::filesystem::remove_all(prefix / "drive_c");
    app::testing::BottleTree::choose(bottle);
    // The override turns off mscoree and mshtml, so Wine does not stop to offer its Mono and Gecko
    // installers, and the debug setting silences its log.
    const std::map<std::string, std::string> wine = {
        {"WINEPREFIX", prefix.string()}, {"WINEDLLOVERRIDES", "mscoree,mshtml="}, {"WINEDEBUG", "-all"}};
    session.waitClient(session.spawn({"wineboot", "-i"}, wine));
    // Waits until the prefix's server has ended. Only then is the registry on disk, both for the
    // check below and for the copy.
    session.waitClient(session.spawn({"wineserver", "-w"}, wine));
    ASSERT_TRUE(std::filesystem::exists(prefix / "system.reg")) << "wineboot made no prefix";
    // A second prefix, outside every bottle, for a namesake of the game.
    const std::filesystem::path otherPrefix = work.path() / "other-prefix";
    // A copy is quicker than a second wineboot, and -a keeps the links that Wine uses for its
    // drives.
    ASSERT_EQ(tolvane::testing::runTool({"cp", "-a", prefix.string(), otherPrefix.string()}, work.path()), 0);
    std::map<std::string, std::string> otherWine = wine;
    otherWine["WINEPREFIX"] = otherPrefix.string();

    journal.write("steam.exe", "MZ");  // the engine detection takes the bottle only with Steam in it
    TolvaneStore store(storeSources(wine, work.path() / "TinyGame.exe"));
    bool booted = false;
    // Finishes through a callback, so the test turns the event loop until the flag is set.
    store.appModel()->bootstrap([&booted] { booted = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return booted; }, 10000));
    SteamGame game;
    game.appID = 4242;
    game.name = QStringLiteral("Tiny Game");
    game.installState = steam::InstallState::Installed;
    game.detectedExecutable = QStringLiteral("TinyGame.exe");
    // The store owns this controller; the fixture's own stays empty in this test.
    GameFullScreenController& cinema = *store.fullScreen();

    // A launch waits for its window and presents it: backdrop screen-sized and directly below, game centred,
    // pill above.
    store.play(game, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return games.size() == 1; }, 10000));
    const std::optional<WindowRecord> window = awaitGameWindow(games[0]);
    ASSERT_TRUE(window) << "the Wine window did not appear";
    EXPECT_TRUE(QTest::qWaitFor([&] { return cinema.isGameCinemaActive(); }, 3000));
    const std::uint64_t backdropID = expectPresented(*window);

    // The game ends by itself: the cinema mode ends with it.
    session.stopClient(games[0]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cinema.isGameCinemaActive(); }, 3500));
    EXPECT_TRUE(QTest::qWaitFor([&] { return indexIn(stackingBottomFirst(session.display()), backdropID) < 0; }, 3000))
        << "the backdrop is unmapped";

    // Close ends our Wine game and leaves a terminal titled after Steam and the same game in another prefix,
    // neither of them a process of the bottle.
    const WindowRecord stranger = openTerminal("Steam");
    // Checks the ownership rule directly, so a failure further down can be told apart from a wrong
    // answer here.
    EXPECT_FALSE(CrossOverEngine::isOurProcess(stranger.pid));
    store.play(game, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return games.size() == 2; }, 10000));
    const std::optional<WindowRecord> second = awaitGameWindow(games[1]);
    ASSERT_TRUE(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cinema.isGameCinemaActive(); }, 3000));
    EXPECT_TRUE(CrossOverEngine::isOurProcess(games[1]));
    // The same program file with the same title, differing only in its prefix. Neither name nor
    // title can tell it from our game.
    const pid_t namesake = session.spawn({"wine", (work.path() / "TinyGame.exe").string()}, otherWine);
    started.push_back(namesake);
    const std::optional<WindowRecord> namesakeWindow = awaitGameWindow(namesake);
    ASSERT_TRUE(namesakeWindow) << "the namesake's window did not appear";
    EXPECT_FALSE(CrossOverEngine::isOurProcess(namesake));
    cinema.closeActiveGame();
    EXPECT_FALSE(cinema.isGameCinemaActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(second->id); }, 10000)) << "the game was ended";
    // The store's stop looks for the game by name off the GUI thread; the controller may have ended it first.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Either line shows that the stop has run to its end, so the checks on the survivors
            // come after the last signal.
            const QString log = store.appModel()->log();
            return log.contains("Stopped Tiny Game.") || log.contains("No active process matched Tiny Game.");
        },
        10000));
    QTest::qWait(1500);  // time for a wrongly signalled process to go
    EXPECT_TRUE(shown(stranger.id));
    EXPECT_TRUE(shown(namesakeWindow->id)) << "the namesake in the other prefix was closed";
    // The window alone would not show a process that had already been ended, so the process is
    // checked as well.
    EXPECT_TRUE(platform::processIsRunning(namesake));
    EXPECT_EQ(cinema.lastStatusNote(), QStringLiteral("Closed active game and restored your Linux display."));

    // Ends whatever still runs in either prefix before the temporary folders holding them are
    // removed at the end of the test.
    session.waitClient(session.spawn({"wineserver", "-k"}, wine));
    session.waitClient(session.spawn({"wineserver", "-k"}, otherWine));
}

}  // namespace
}  // namespace tolvane::app::cinema
