#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/platform/windows/ProcessOwner.h"
#include "app/platform/windows/X11WindowService.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::platform {
namespace {

using testing::TestXSession;
using namespace std::string_literals;

bool titled(const WindowRecord& window, std::string_view title) { return window.title == title; }

TEST(ProcessOwnerTest, NamesAProcessAfterItsFirstArgument) {
    struct Case {
        std::string commandLine;
        std::string comm;
        std::string expected;
    };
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
    EXPECT_FALSE(processIsRunning(0));
    EXPECT_FALSE(processIsRunning(-1));
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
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
    ASSERT_TRUE(TestXSession::awaitWindow(service, [](auto& w) { return titled(w, "Steam - Unable to Sync"); }));
    const pid_t front =
        session.spawn({"xterm", "-T", "Zweites Fenster \xC3\xBC", "-name", "probe", "-class", "ProbeClass"});
    ASSERT_TRUE(TestXSession::awaitWindow(service, [](auto& w) { return titled(w, "Zweites Fenster \xC3\xBC"); }));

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
    EXPECT_EQ(windows[1].wmClass, "XTerm");
    for (const WindowRecord& window : windows) {
        EXPECT_EQ(session.wmctrlPid(window.id), window.pid) << window.title;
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
    const auto first = TestXSession::awaitWindow(service, [](auto& w) { return titled(w, "first"); });
    session.spawn({"xterm", "-T", "second"});
    const auto second = TestXSession::awaitWindow(service, [](auto& w) { return titled(w, "second"); });
    ASSERT_TRUE(first && second);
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
    const auto gone = TestXSession::awaitWindow(service, [](auto& w) { return titled(w, "short-lived"); });
    session.spawn({"xterm", "-T", "stays"});
    const auto stays = TestXSession::awaitWindow(service, [](auto& w) { return titled(w, "stays"); });
    ASSERT_TRUE(gone && stays);
    ASSERT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() == stays->id; }));

    session.stopClient(victim);
    EXPECT_FALSE(service.activate(*gone));
    // A live process whose window has closed is refused as well.
    WindowRecord closed = *stays;
    closed.id = gone->id;
    EXPECT_FALSE(service.activate(closed));
    EXPECT_EQ(session.activeWindow(), stays->id);
}

TEST_F(X11SessionTest, DescribesTheScreenRandrReports) {
    X11WindowService service(session.display());
    const std::vector<ScreenRecord> screens = service.screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].geometry, (DesktopRect{0, 0, TestXSession::kWidth, TestXSession::kHeight}));
    EXPECT_EQ(screens[0].pixelWidth, TestXSession::kWidth);
    EXPECT_EQ(screens[0].pixelHeight, TestXSession::kHeight);
}

TEST(X11BareServerTest, ListsTopLevelWindowsWithoutAWindowManager) {
    TestXSession session;
    ASSERT_TRUE(session.start(false));
    X11WindowService service(session.display());
    const pid_t terminal = session.spawn({"xterm", "-T", "unmanaged"});
    const auto window = TestXSession::awaitWindow(service, [](auto& w) { return titled(w, "unmanaged"); });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->pid, terminal);
    EXPECT_TRUE(service.activate(*window));
}

}  // namespace
}  // namespace tolvane::app::platform
