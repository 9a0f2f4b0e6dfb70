/*
 * Checks what the window service reports about windows, their owners and the screen, and when it
 * agrees to activate a window. The functions that name and find processes are tried first, on
 * written command lines and a forked child. The session tests then open real terminals, wait until
 * the service lists them and compare its answers with the spawned pids and with what outside tools
 * say. Two tests belong together: one demands that an unchanged desktop is listed without the
 * server, the other that such reuse does not hide a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <sstream>

#include "app/platform/windows/ProcessOwner.h"
#include "app/platform/windows/X11WindowService.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::platform {
namespace {

using testing::TestXSession;
using namespace std::string_literals;

bool hasTitle(const WindowRecord& window, std::string_view title) { return window.title == title; }

TEST(ProcessOwnerTest, NamesAProcessAfterItsFirstArgument) {
    struct Case {
        std::string commandLine;
        std::string comm;
        std::string expected;
    };
    // The s suffix keeps the embedded NULs, which separate the arguments; a plain literal would
    // end at the first. The name is what follows the last slash or backslash of the first
    // argument, blanks included. It is preferred to comm because the kernel cuts comm to 15
    // characters, as in "Long Game Name.". Where no name is left, as with an empty command line or
    // "/usr/bin/", comm serves without its newline.
    const std::vector<Case> cases = {
        {"C:\\Games\\Tiny\\tiny.exe\0--fullscreen\0"s, "tiny.exe\n", "tiny.exe"},
        {"/usr/bin/xterm\0-T\0Title\0"s, "xterm\n", "xterm"},
        {"Z:\\tmp\\game dir\\Long Game Name.exe\0"s, "Long Game Name.\n", "Long Game Name.exe"},
        {"steam\0"s, "steam\n", "steam"},
        {"", "kworker/0:1\n", "kworker/0:1"},
        {"/usr/bin/\0"s, "odd\n", "odd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(executableNameFromCommandLine(c.commandLine, c.comm), c.expected) << c.expected;
    }
}

TEST(ProcessOwnerTest, KnowsRunningAndEndedProcesses) {
    EXPECT_TRUE(processIsRunning(::getpid()));
    // To kill(), 0 and negative numbers mean groups of processes, so they must not pass for a
    // running one.
    EXPECT_FALSE(processIsRunning(0));
    EXPECT_FALSE(processIsRunning(-1));
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    // Until it is reaped, an ended child stays as a zombie whose pid still exists, so the checks
    // come after waitpid.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(processIsRunning(child));
    EXPECT_FALSE(processExecutableName(::getpid()).empty());
    EXPECT_EQ(processExecutableName(child), "");
}

TEST(X11WindowServiceTest, ReportsNothingWhereNoServerAnswers) {
    for (const std::string display : {":9973", "no-such-display", ":9973.4"}) {
        X11WindowService service(display);
        EXPECT_TRUE(service.windowsFrontToBack().empty()) << display;
        EXPECT_TRUE(service.screens().empty()) << display;
        WindowRecord self;
        self.id = 0x400001;
        // This process is running, so the refusal cannot come from the pid.
        self.pid = ::getpid();
        EXPECT_FALSE(service.activate(self)) << display;
    }
}

class X11SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.start(true)) << "Xvfb and openbox must be installed (scripts/packages/windows.txt)";
    }
    TestXSession session;
};

TEST_F(X11SessionTest, ListsWindowsWithOwnerClassAndBoundsFrontToBack) {
    X11WindowService service(session.display());
    // A terminal run under the name "steam" stands in for a Steam dialog: its owner is what it was started as.
    tolvane::testing::TempDir bin;
    std::filesystem::create_symlink("/usr/bin/xterm", bin.path() / "steam");
    const pid_t back = session.spawn({(bin.path() / "steam").string(), "-T", "Steam - Unable to Sync"});
    ASSERT_TRUE(TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "Steam - Unable to Sync"); }));
    // The title goes beyond ASCII with a two-byte UTF-8 letter and has to come back byte for byte.
    // The options -name and -class set the two halves of WM_CLASS.
    const pid_t front =
        session.spawn({"xterm", "-T", "Zweites Fenster \xC3\xBC", "-name", "probe", "-class", "ProbeClass"});
    const auto second =
        TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "Zweites Fenster \xC3\xBC"); });
    ASSERT_TRUE(second);
    // A window that maps just after another may open below it (the window manager's guard against focus
    // stealing, which depends on timing), so wmctrl raises the newer one before the order is read.
    session.output({"wmctrl", "-i", "-a", text::formatInteger(second->id)});
    ASSERT_TRUE(TestXSession::waitFor([&] {
        const std::vector<WindowRecord> listed = service.windowsFrontToBack();
        return !listed.empty() && hasTitle(listed.front(), "Zweites Fenster \xC3\xBC");
    }));

    const std::vector<WindowRecord> windows = service.windowsFrontToBack();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].title, "Zweites Fenster \xC3\xBC");
    EXPECT_EQ(windows[0].pid, front);
    EXPECT_EQ(windows[0].ownerName, "xterm");
    EXPECT_EQ(windows[0].wmClassInstance, "probe");
    EXPECT_EQ(windows[0].wmClass, "ProbeClass");
    EXPECT_EQ(windows[1].title, "Steam - Unable to Sync");
    EXPECT_EQ(windows[1].pid, back);
    EXPECT_EQ(windows[1].ownerName, "steam");
    // The class is still the terminal's default: the owner's name follows how the process was
    // started, the class what the window declares.
    EXPECT_EQ(windows[1].wmClass, "XTerm");
    for (const WindowRecord& window : windows) {
        EXPECT_EQ(session.wmctrlPid(window.id), window.pid) << window.title;
        // The size depends on the terminal's font and the place on the window manager, so the
        // bounds are only held to be sensible and on the screen.
        EXPECT_GT(window.bounds.width, 100);
        EXPECT_GT(window.bounds.height, 100);
        EXPECT_GE(window.bounds.x, 0);
        EXPECT_LE(window.bounds.x + window.bounds.width, TestXSession::kWidth);
        EXPECT_LE(window.bounds.y + window.bounds.height, TestXSession::kHeight);
    }
}

TEST_F(X11SessionTest, ActivationChangesTheActiveWindowAndTheOrder) {
    X11WindowService service(session.display());
    session.spawn({"xterm", "-T", "first"});
    const auto first = TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "first"); });
    session.spawn({"xterm", "-T", "second"});
    const auto second = TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "second"); });
    ASSERT_TRUE(first && second);
    // The window manager may still be giving the new window the focus, which would undo an
    // activation made too early.
    ASSERT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() == second->id; }));

    EXPECT_TRUE(service.activate(*first));
    EXPECT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() == first->id; }));
    EXPECT_TRUE(TestXSession::waitFor([&] { return service.windowsFrontToBack().front().id == first->id; }));

    EXPECT_TRUE(service.activate(*second));
    EXPECT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() == second->id; }));
}

TEST_F(X11SessionTest, DoesNotActivateWindowsOfEndedProcesses) {
    X11WindowService service(session.display());
    const pid_t victim = session.spawn({"xterm", "-T", "short-lived"});
    const auto gone = TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "short-lived"); });
    session.spawn({"xterm", "-T", "stays"});
    const auto stays = TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "stays"); });
    ASSERT_TRUE(gone && stays);
    ASSERT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() == stays->id; }));

    session.stopClient(victim);
    EXPECT_FALSE(service.activate(*gone));
    // A live process whose window has closed is refused as well.
    WindowRecord closed = *stays;
    // With the pid of the living terminal the process check has nothing to object to; the closed
    // window's id must cause the refusal.
    closed.id = gone->id;
    EXPECT_FALSE(service.activate(closed));
    EXPECT_EQ(session.activeWindow(), stays->id);
}

// A window's id, title and bounds: what a listing that went stale would get wrong.
std::vector<std::string> described(const std::vector<WindowRecord>& windows) {
    // One line for each window in listing order, such as "4194317 steady 10,20 484x316", so
    // comparing two results compares the stacking as well.
    std::vector<std::string> lines;
    for (const WindowRecord& window : windows) {
        std::ostringstream line;
        line << window.id << ' ' << window.title << ' ' << window.bounds.x << ',' << window.bounds.y << ' '
             << window.bounds.width << 'x' << window.bounds.height;
        lines.push_back(line.str());
    }
    return lines;
}

TEST_F(X11SessionTest, AnUnchangedDesktopIsListedAgainWithoutAskingTheServer) {
    X11WindowService service(session.display());
    session.spawn({"xterm", "-T", "steady"});
    ASSERT_TRUE(TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "steady"); }));

    // While another client holds the server, every request waits: a listing that asks anything cannot finish. The
    // window manager may still be settling the new window, which rightly makes the next listing ask again, so a
    // few rounds are allowed; a listing that always asks never finishes while the server is held.
    xcb_connection_t* holder = xcb_connect(session.display().c_str(), nullptr);
    // xcb_connect returns an object even when it fails; the error has to be asked for.
    ASSERT_EQ(xcb_connection_has_error(holder), 0);
    bool answeredWhileHeld = false;
    for (int round = 0; round < 5 && !answeredWhileHeld; ++round) {
        // This listing is the one to be reused, and the answer expected from the next.
        const std::vector<std::string> before = described(service.windowsFrontToBack());
        xcb_grab_server(holder);
        // The server handles a client's requests in order, so this reply proves that the grab is
        // in force before the listing starts. The reply is allocated with malloc and freed here.
        std::free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
        // On a thread of its own, as the listing may block while this thread has to stay free to
        // release the server.
        std::future<std::vector<WindowRecord>> listed =
            std::async(std::launch::async, [&service] { return service.windowsFrontToBack(); });
        answeredWhileHeld = listed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // The release must be flushed before get(): xcb buffers requests, and a waiting listing
        // would otherwise not return.
        xcb_ungrab_server(holder);
        xcb_flush(holder);
        const std::vector<std::string> after = described(listed.get());
        // A round that had to ask may have met a real change, so its result proves nothing.
        if (answeredWhileHeld) {
            EXPECT_EQ(after, before);
        }
    }
    EXPECT_TRUE(answeredWhileHeld) << "every listing waited for the held server";
    xcb_disconnect(holder);
}

TEST_F(X11SessionTest, EveryChangeAfterAListingShowsInTheNext) {
    X11WindowService service(session.display());
    // Placed near 30,40, so the move to 400,300 further down changes both coordinates.
    session.spawn({"xterm", "-T", "kept", "-geometry", "40x10+30+40"});
    const auto window = TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "kept"); });
    ASSERT_TRUE(window);
    const auto listed = [&](const std::function<bool(const std::vector<WindowRecord>&)>& holds) {
        return TestXSession::waitFor([&] { return holds(service.windowsFrontToBack()); }, 30);
    };
    const auto has = [](const std::vector<WindowRecord>& windows, std::string_view title) {
        return std::ranges::any_of(windows, [&](const WindowRecord& w) { return hasTitle(w, title); });
    };

    // Each change is made after a listing, and only a later listing can show it.
    const pid_t added = session.spawn({"xterm", "-T", "added"});
    EXPECT_TRUE(listed([&](auto& windows) { return has(windows, "added"); })) << "a new window";

    // The result is dropped: the listing itself matters, as it renews whatever the service keeps
    // just before the change.
    service.windowsFrontToBack();
    // Made by another client, so the service can learn of the new title only from the server.
    session.output({"xdotool", "set_window", "--name", "renamed", std::to_string(window->id)});
    EXPECT_TRUE(listed([&](auto& windows) { return has(windows, "renamed") && !has(windows, "kept"); }))
        << "a new title";

    service.windowsFrontToBack();
    ASSERT_TRUE(service.moveWindow(window->id, 400, 300));
    EXPECT_TRUE(listed([&](auto& windows) {
        return std::ranges::any_of(windows, [&](const WindowRecord& w) {
            return w.id == window->id && w.bounds.x != window->bounds.x && w.bounds.y != window->bounds.y;
        });
    })) << "a moved window";

    service.windowsFrontToBack();
    ASSERT_TRUE(service.iconify(window->id));
    EXPECT_TRUE(listed([&](auto& windows) { return !has(windows, "renamed"); })) << "a minimised window";

    service.windowsFrontToBack();
    session.stopClient(added);
    EXPECT_TRUE(listed([&](auto& windows) { return !has(windows, "added"); })) << "a closed window";
}

TEST_F(X11SessionTest, DescribesTheScreenRandrReports) {
    X11WindowService service(session.display());
    const std::vector<ScreenRecord> screens = service.screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].geometry, (DesktopRect{0, 0, TestXSession::kWidth, TestXSession::kHeight}));
    EXPECT_EQ(screens[0].pixelWidth, TestXSession::kWidth);
    EXPECT_EQ(screens[0].pixelHeight, TestXSession::kHeight);
}

// With no window manager there is no published client list or active window, so the service has to
// find the terminal by itself, and for activate() just the result is checked.
TEST(X11BareServerTest, ListsTopLevelWindowsWithoutAWindowManager) {
    TestXSession session;
    ASSERT_TRUE(session.start(false));
    X11WindowService service(session.display());
    const pid_t terminal = session.spawn({"xterm", "-T", "unmanaged"});
    const auto window = TestXSession::awaitWindow(service, [](auto& w) { return hasTitle(w, "unmanaged"); });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->pid, terminal);
    EXPECT_TRUE(service.activate(*window));
}

}  // namespace
}  // namespace tolvane::app::platform
