// Debian's Wine running a tiny Win32 program built for the test, in a prefix the test creates, on a virtual X
// server of its own: the process watch sees the game and the stop ends it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/crossover/GameProcesses.h"
#include "app/crossover/WindowsProgram.h"
#include "app/platform/process/OutputFile.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::ChildProcesses;

using testing::onPath;
using testing::runToEnd;

TEST(RealWine, WatchSeesTheGameAndStopEndsIt) {
    if (!onPath("wine") || !onPath("x86_64-w64-mingw32-gcc") || !onPath("Xvfb")) {
        TOLVANE_SKIP_MISSING("wine, gcc-mingw-w64-x86-64 or xvfb");
    }
    tolvane::testing::TempDir work;
    const fs::path source = work.write("tiny.c", testing::kTinyGameSource);
    ASSERT_EQ(tolvane::testing::runTool(
                  {"x86_64-w64-mingw32-gcc", "-O2", "-mwindows", "-o", "TinyGame.exe", source.string()}, work.path()),
              0);
    const testing::VirtualDisplay display(work.path());
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    tolvane::testing::ScopedEnv displayVariable("DISPLAY", display.name());

    // The prefix is the chosen bottle, so the stop counts its processes as ours by their WINEPREFIX.
    testing::BottleTree bottles;
    const std::string name = "Wine-" + std::to_string(::getpid());
    const fs::path prefix = bottles.addBottle(name, true);
    fs::remove_all(prefix / "drive_c");
    testing::BottleTree::choose(name);
    auto quiet = CrossOverEngine::plainWineEnvironment(prefix);
    quiet["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
    quiet["WINEDEBUG"] = "-all";
    ASSERT_EQ(runToEnd("wine", {"wineboot", "-i"}, quiet, 180s), 0);

    const auto log = platform::OutputFile::createFresh(work.path() / "wine.log");
    const auto game = CrossOverEngine::startWithPlainWine(prefix, (work.path() / "TinyGame.exe").string(),
                                                          {"-w", "640"}, log ? log->descriptor() : -1);
    ASSERT_TRUE(game.started()) << game.error;

    bool seen = false;
    for (int round = 0; round < 60 && !seen; ++round) {
        seen = CrossOverEngine::isGameRunning({"TinyGame.exe"});
        if (!seen) std::this_thread::sleep_for(500ms);
    }
    EXPECT_TRUE(seen) << tolvane::testing::readFile(work.path() / "wine.log");
    EXPECT_TRUE(ChildProcesses::shared().isOurs(game.pid));  // `wine <exe>` kept the id: the game is our child

    EXPECT_TRUE(CrossOverEngine::stopGame(std::nullopt, {"TinyGame.exe"}));
    EXPECT_EQ(ChildProcesses::shared().waitForExit(game.pid, 20s), 128 + 15);
    // Wine may still be taking down a helper of the game's when the game itself has been reaped.
    bool gone = false;
    for (int round = 0; round < 40 && !gone; ++round) {
        gone = !CrossOverEngine::isGameRunning({"TinyGame.exe"});
        if (!gone) std::this_thread::sleep_for(250ms);
    }
    EXPECT_TRUE(gone) << "a TinyGame.exe process outlived the stop by 10 s";

    // Wine's server and services of this prefix only.
    runToEnd("wineserver", {"-k"}, quiet, 30s);
}

}  // namespace
}  // namespace tolvane::app
