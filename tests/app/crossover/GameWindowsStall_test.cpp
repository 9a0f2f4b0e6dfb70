/*
 * Runs a launch against real X11 windows while time and processes stay scripted. The test opens a
 * window with the sync dialog's title, moves the focus to another one, then passes the real window
 * service to the launch through its services. The phases the launch reports are collected by
 * callback, and the X session is asked at the end which window is active.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/crossover/GameWindows.h"
#include "app/crossover/LaunchWorker.h"
#include "app/platform/windows/X11WindowService.h"
#include "tests/app/crossover/VirtualLaunchWorld.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/TempDir.h"

// The launch worker on a scripted clock and process table, watching a real desktop: an X server with a window
// manager where a terminal started under the name "steam" shows Steam's cloud-sync dialog title.
namespace tolvane::app::CrossOverEngine {
namespace {

using std::chrono::milliseconds;
using tolvane::testing::TestXSession;

// Visitor that picks the window title out of a stalled stage. Other stages fall to the template
// and give an empty list, so they add nothing to the collected stalls.
struct StalledTitles {
    std::vector<std::string> operator()(const catalogue::LaunchPhase::Stalled& stalled) const {
        return {stalled.windowTitle};
    }
    template <typename Other>
    std::vector<std::string> operator()(const Other&) const {
        return {};
    }
};

TEST(GameWindowsStallTest, AStallDialogOnTheDesktopIsReportedOnceAndBroughtForward) {
    TestXSession session;
    ASSERT_TRUE(session.start(true));
    auto service = std::make_shared<platform::X11WindowService>(session.display());

    tolvane::testing::TempDir bin;
    std::filesystem::create_symlink("/usr/bin/xterm", bin.path() / "steam");
    session.spawn({(bin.path() / "steam").string(), "-T", "Steam - Unable to Sync"});
    const auto dialog = TestXSession::awaitWindow(
        *service, [](const platform::WindowRecord& w) { return w.title == "Steam - Unable to Sync"; });
    ASSERT_TRUE(dialog);
    // Something else has the focus when the launch begins.
    session.spawn({"xterm", "-T", "Terminal"});
    const auto other =
        TestXSession::awaitWindow(*service, [](const platform::WindowRecord& w) { return w.title == "Terminal"; });
    ASSERT_TRUE(other);
    // The focus must be seen on the other window first; otherwise the dialog might already be
    // active and the last check would prove nothing.
    ASSERT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() == other->id; }));

    tolvane::app::testing::VirtualLaunchWorld world;
    // Steam and its web helper both have a start offset of zero.
    world.processes = {{"C:\\Program Files (x86)\\Steam\\steam.exe -silent", milliseconds(0)},
                       {"C:\\Program Files (x86)\\Steam\\bin\\cef\\steamwebhelper.exe", milliseconds(0)}};
    tolvane::testing::TempDir logs;
    world.logFile = logs.path() / "last-launch.log";
    LaunchServices services = world.services();
    services.windows = std::make_shared<DesktopWineWindows>(service);

    std::vector<std::string> stalls;
    int ends = 0;
    launch({4242, "Game", {"game.exe"}, {}},
           {[&](const catalogue::LaunchPhase& phase) {
                for (std::string& title : std::visit(StalledTitles{}, phase.stage)) stalls.push_back(title);
            },
            [](const std::string&) {}, [&](const LaunchEnd&) { ++ends; }},
           services);

    EXPECT_EQ(ends, 1);
    // Comparing the whole vector also proves the stall came once. The reported text differs from
    // the window's own title, "Steam - Unable to Sync".
    EXPECT_EQ(stalls, std::vector<std::string>{"Steam Cloud Sync Dialog"});
    EXPECT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() == dialog->id; }));
}

}  // namespace
}  // namespace tolvane::app::CrossOverEngine
