#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/crossover/GameWindows.h"
#include "app/platform/windows/X11WindowService.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

// A real Windows program under Wine, on a private X server with a window manager. Making the Wine prefix takes
// a while, so this runs as its own CTest entry labelled "wine", kept out of the quick run.
namespace tolvane::app::CrossOverEngine {
namespace {

using tolvane::testing::TestXSession;

TEST(RealWineWindowTest, ListsAndRaisesAWineWindowWithItsExecutableAndProcess) {
    tolvane::testing::TempDir work;
    const std::filesystem::path source = tolvane::testing::testDataPath("app/crossover/fixtures/tiny_game.c");
    ASSERT_EQ(tolvane::testing::runTool(
                  {"x86_64-w64-mingw32-gcc", "-O2", "-mwindows", "-o", "tiny.exe", source.string()}, work.path()),
              0);

    TestXSession session;
    ASSERT_TRUE(session.start(true));
    const std::map<std::string, std::string> wine = {{"WINEPREFIX", (work.path() / "prefix").string()},
                                                     {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                                                     {"WINEDEBUG", "-all"}};
    const pid_t boot = session.spawn({"wineboot", "-i"}, wine);
    ASSERT_GT(boot, 0);
    session.waitClient(boot);
    // The prefix's registry is written when its server ends.
    session.waitClient(session.spawn({"wineserver", "-w"}, wine));
    ASSERT_TRUE(std::filesystem::exists(work.path() / "prefix/system.reg")) << "wineboot made no prefix";

    platform::X11WindowService service(session.display());
    const pid_t game = session.spawn({"wine", (work.path() / "tiny.exe").string()}, wine);
    const auto window = TestXSession::awaitWindow(
        service, [](const platform::WindowRecord& w) { return w.title == "Tiny Game"; }, 90);
    ASSERT_TRUE(window) << "the Wine window did not appear";
    EXPECT_EQ(window->ownerName, "tiny.exe");
    EXPECT_EQ(window->pid, game);
    EXPECT_EQ(session.wmctrlPid(window->id), game);
    EXPECT_EQ(window->wmClassInstance, "tiny.exe");

    const std::vector<DetectedWindow> listed = onScreenWineWindows(service);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].windowID, window->id);
    EXPECT_EQ(listed[0].pid, game);
    EXPECT_GE(listed[0].area, 640.0 * 480.0);

    // Another program takes the focus; bringing the game forward gives it back.
    session.spawn({"xterm", "-T", "in front"});
    ASSERT_TRUE(TestXSession::awaitWindow(service, [](const auto& w) { return w.title == "in front"; }));
    ASSERT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() != window->id; }));
    EXPECT_TRUE(bringWineWindowForward(service, {"Tiny Game", "Rockstar", "wine", "CrossOver"}));
    EXPECT_TRUE(TestXSession::waitFor([&] { return session.activeWindow() == window->id; }));

    session.stopClient(game);
    // The prefix's server and helpers end with it; wait for them through wineserver itself.
    session.waitClient(session.spawn({"wineserver", "-k"}, wine));
    session.waitClient(session.spawn({"wineserver", "-w"}, wine));
}

}  // namespace
}  // namespace tolvane::app::CrossOverEngine
