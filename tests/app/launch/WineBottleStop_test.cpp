// The stop of a program of a Wine bottle, over Debian's wine and the bottles tool, from the store's launch to its
// play time: two bottles each run a program of the same file name, and the stop ends only the one it launched.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "app/artwork/ArtKeys.h"
#include "app/crossover/RuntimeHost.h"
#include "app/launch/PlaytimeFile.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/paths/Paths.h"
#include "app/platform/process/ProcessTable.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "app/whisky/Whisky.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/telemetry/ProcessMatcher.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/app/support/AwaitAnswer.h"
#include "tests/support/Prerequisite.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A Windows console program that waits, doing nothing, until it is ended.
constexpr char kSleeperSource[] = "#include <windows.h>\nint main(void) { Sleep(INFINITE); return 0; }\n";

// The processes that run the executable in the prefix, by the WINEPREFIX they started with.
std::vector<std::int32_t> runningIn(const fs::path& prefix, std::string_view executable) {
    // A process table that cannot be read gives an empty list, just like one without a match.
    std::vector<std::int32_t> found;
    for (const platform::ProcessEntry& process :
         platform::scanProcesses().value_or(std::vector<platform::ProcessEntry>{})) {
        // The command line is compared first, so the environment is read only for processes that
        // already carry the right name.
        if (!telemetry::processMatches(process.commandLine, executable)) continue;
        const auto environment = platform::processEnvironment(process.pid, {"WINEPREFIX"});
        const auto variable = environment.find("WINEPREFIX");
        // Paths are compared as written, without resolving links, so callers must spell the prefix
        // as the launch did. A process whose WINEPREFIX cannot be found is left out.
        if (variable != environment.end() && fs::path(variable->second) == prefix) found.push_back(process.pid);
    }
    return found;
}

// Both programs are built from one source under one file name, so only the prefix tells their
// processes apart. The test starts one through the store and the other by itself, then stops the
// store's.
TEST(WineBottleStop, StopEndsTheLaunchedProgramOfItsBottleAndNotItsNamesakeInAnother) {
    if (!testing::onPath("wine") || !testing::onPath("x86_64-w64-mingw32-gcc")) {
        TOLVANE_SKIP_MISSING("wine or gcc-mingw-w64-x86-64");
    }
    tolvane::testing::TempDir work;
    const fs::path bottles = work.path() / "Bottles";
    // The preferences are written before the store exists. Both CrossOver paths name folders that
    // are not there, which leads detection to the Wine bottles, and the removed entries keep an
    // earlier choice of tool or bottle from deciding the outcome.
    Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(bottles.string()));
    Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((work.path() / "no-crossover").string()));
    Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString((work.path() / "no-cxoffice").string()));
    Defaults::remove(prefs::kWhiskyToolPath);
    Defaults::remove(prefs::kSelectedWineBottle);
    ASSERT_TRUE(testing::madeAlphaAndSteamBottles(bottles));
    const fs::path source = work.write("sleeper.c", kSleeperSource);
    const fs::path program = bottles / "Alpha/drive_c/Program Files/Sleeper/Sleeper.exe";
    // Lies outside both bottles, so it belongs to the Steam bottle only through the prefix it is
    // run with.
    const fs::path namesake = work.path() / "elsewhere/Sleeper.exe";
    for (const fs::path& executable : {program, namesake}) {
        fs::create_directories(executable.parent_path());
        ASSERT_EQ(tolvane::testing::runTool(
                      {"x86_64-w64-mingw32-gcc", "-O2", "-o", executable.string(), source.string()}, work.path()),
                  0);
    }

    TolvaneStore store;
    bool detected = false;
    store.appModel()->bootstrap([&detected] { detected = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return detected; }, 60000));
    ASSERT_FALSE(store.appModel()->isCrossOver());
    EXPECT_EQ(store.appModel()->bottleName(), QStringLiteral("Steam")) << "the bottle that holds Steam";
    store.refreshEverything(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isRefreshing(); }, 60000));
    // The list is held by reference and the iterator found below is used until the play time is
    // checked, so no further rescan may be started in between.
    const std::vector<WindowsProgram>& programs = store.standalone()->programs();
    const auto found = std::find_if(programs.begin(), programs.end(), [](const WindowsProgram& listed) {
        return listed.name == QStringLiteral("Sleeper") && listed.bottle == QStringLiteral("Alpha");
    });
    ASSERT_NE(found, programs.end()) << "the rescan lists Alpha's program";

    // The same program started in the other bottle, not by the store.
    const whisky::Whisky tool(whisky::wineBottlesTool());
    // Runs the namesake through the bottles tool directly, so the store never learns of it. It has
    // its own thread to leave the event loop free, and its own stop source so that the store's
    // stop cannot reach it by that way.
    std::stop_source namesakeStop;
    std::thread namesakeRun([&] {
        tool.run(QStringLiteral("Steam"), QString::fromStdString(namesake.string()), {}, std::nullopt,
                 namesakeStop.get_token());
    });
    store.launchStandalone(*found);
    // Both must be up before the stop is asked for. Otherwise the namesake could survive merely
    // because it had not started yet.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !runningIn(bottles / "Alpha", "Sleeper.exe").empty() &&
                   !runningIn(bottles / "Steam", "Sleeper.exe").empty();
        },
        60000))
        << "both bottles run their Sleeper.exe";
    // Process ids are kept rather than a count, so a namesake that was ended and started again
    // would show up as a difference after the stop.
    const std::vector<std::int32_t> others = runningIn(bottles / "Steam", "Sleeper.exe");
    // Long enough for the play time to count.
    QTest::qWait(static_cast<int>(launch::PlaytimeTracker::kMinimumCreditedSeconds * 1000 + 1000));

    // The stop answers through a callback, and the default StopResult is the answer expected.
    EXPECT_EQ(tolvane::testing::awaitAnswer<launch::StopResult>([&](auto done) { store.stopRunningGame(done); }),
              std::make_optional(launch::StopResult()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runningIn(bottles / "Alpha", "Sleeper.exe").empty(); }, 20000))
        << "the stop ended Alpha's program";
    EXPECT_EQ(runningIn(bottles / "Steam", "Sleeper.exe"), others) << "and left the other bottle's running";
    // The session has to be closed by now, because the credited seconds are read from the file
    // right after the flush.
    EXPECT_FALSE(store.playtime()->activeSessionKey());
    store.playtime()->flushWrites();
    const launch::PlaytimeRecords records = launch::loadPlaytime(Paths::support() / launch::kPlaytimeFile);
    // The play time of a standalone program is filed under a key made from its path, not from its
    // name, which two programs may share.
    const std::string key = artwork::localArtKey(found->path).toStdString();
    ASSERT_TRUE(records.contains(key)) << "the session of Alpha's program was credited";
    EXPECT_GE(records.at(key).totalSeconds, launch::PlaytimeTracker::kMinimumCreditedSeconds);
    // Gives a late failure notice time to arrive through the event loop before the banner is
    // checked for being empty.
    QTest::qWait(500);
    EXPECT_EQ(store.bannerNotice(), QString()) << "a stopped program has not failed";

    // The request must come before the join: the program sleeps without end, so the thread would
    // otherwise not return.
    namesakeStop.request_stop();
    namesakeRun.join();
    EXPECT_TRUE(runningIn(bottles / "Steam", "Sleeper.exe").empty());
    // Wine's server and service processes can outlive the programs, so they are ended for each
    // prefix before the temporary folder is removed.
    for (const char* bottle : {"Alpha", "Steam"}) {
        testing::runToEnd("wineserver", {"-k"}, CrossOverEngine::plainWineEnvironment(bottles / bottle), 30s);
    }
    // Preferences outlast this test, and these would point later ones at a folder that is gone.
    Defaults::remove(prefs::kWineBottlesFolder);
    Defaults::remove(prefs::kCrossOverRoot);
    Defaults::remove(prefs::kCrossOverBottlesRoot);
    Defaults::remove(prefs::kSelectedWineBottle);
}

}  // namespace
}  // namespace tolvane::app
