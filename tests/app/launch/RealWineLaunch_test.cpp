// From the play path to play time on disk with real processes: a program built with mingw-w64 runs in Debian's
// Wine, in a prefix that is the chosen bottle of a fake CrossOver tree whose launcher stands in for Steam
// ("-silent" leaves two idle Steam processes in the bottle, "-applaunch <id>" starts the game). A decoy of the
// game's name outside the bottle runs all along and must neither count as the game nor be stopped.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <unistd.h>
#include <csignal>
#include <functional>

#include "app/crossover/CrossOverEngine.h"
#include "app/launch/PlaytimeFile.h"
#include "app/paths/Paths.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/FakeCrossOver.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/app/shell/StudioProcess.h"
#include "tests/app/support/AwaitAnswer.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::onPath;
using testing::runToEnd;
using tolvane::testing::awaitAnswer;

// The same number is written out again in the manifest's file name, its appid line, the play-time
// key "steam:4242" and the output the live verification is checked for, so all of them change
// together.
constexpr std::uint32_t kTinyGameAppID = 4242;

// Runs the GUI thread's events until `done` holds or the time is up.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns at once, and one
    // that turns true during the last round of events still counts as met.
    while (!done()) {
        if (clock.elapsed() > limit.count()) return false;
        // Callbacks and timers of the store run inside this call. Without it a condition set by a
        // queued event would never turn true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    return true;
}

// Signal 0 delivers nothing and only asks whether the process exists and may be signalled. The
// test for a positive id matters because kill() takes 0 and negative numbers as process groups.
bool alive(pid_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

// Builds the whole machine for one launch: display, bottle, game, Wine prefix, launcher and decoy.
// Each step uses what the earlier ones made, and TearDown also runs after a SetUp that skipped or
// failed, so it has to cope with members that were never filled.
class RealWineLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"wine", "x86_64-w64-mingw32-gcc", "Xvfb", "bash"}) {
            if (!onPath(tool)) TOLVANE_SKIP_MISSING(tool << " (wine, gcc-mingw-w64-x86-64, xvfb)");
        }
        display_ = std::make_unique<testing::VirtualDisplay>(work_.path());
        ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
        // Set before the first Wine call, so that wineboot and the game both inherit the virtual
        // display.
        displayVariable_ = std::make_unique<tolvane::testing::ScopedEnv>("DISPLAY", display_->name());

        // The process id keeps the bottle names of test programs running at the same time apart.
        bottleName_ = "E2E-" + std::to_string(::getpid());
        prefix_ = bottles_.addSteamBottle(bottleName_);
        testing::BottleTree::choose(bottleName_);
        const fs::path steamapps = prefix_ / "drive_c/Program Files (x86)/Steam/steamapps";
        // The bottle tree is given the path relative to its root. The installdir "Tiny Game" must
        // match the folder under steamapps/common into which the program is compiled below, since
        // it is what links the manifest to the executable.
        bottles_.write(
            fs::relative(steamapps / "appmanifest_4242.acf", bottles_.root()),
            "\"AppState\"\n{\n\t\"appid\"\t\t\"4242\"\n\t\"name\"\t\t\"Tiny Game\"\n\t\"StateFlags\"\t\t\"4\"\n"
            "\t\"installdir\"\t\t\"Tiny Game\"\n\t\"SizeOnDisk\"\t\t\"130000\"\n}\n");
        game_ = steamapps / "common/Tiny Game/TinyGame.exe";
        fs::create_directories(game_.parent_path());
        const fs::path source = work_.write("tiny.c", testing::kTinyGameSource);
        // The compiler does not create folders, hence the game's folder is made first. With
        // -mwindows the program belongs to the GUI subsystem and opens no console.
        ASSERT_EQ(
            tolvane::testing::runTool(
                {"x86_64-w64-mingw32-gcc", "-O2", "-mwindows", "-o", game_.string(), source.string()}, work_.path()),
            0);

        // An empty override turns off mscoree and mshtml, so Wine does not stop to offer its Mono
        // and Gecko packages in a dialog nobody would answer. Creating the prefix here, with 240
        // seconds to spare, keeps that cost out of the 90 seconds the launch gets later.
        auto quiet = CrossOverEngine::plainWineEnvironment(prefix_);
        quiet["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
        quiet["WINEDEBUG"] = "-all";
        ASSERT_EQ(runToEnd("wine", {"wineboot", "-i"}, quiet, 240s), 0);

        crossOver_.setLauncher(
            "#!/bin/bash\n"
            "# Stands in for CrossOver's Wine with Steam in the bottle.\n"
            "case \"$2\" in\n"
            "  -silent)\n"
            "    (exec -a 'C:\\Program Files (x86)\\Steam\\steam.exe' sleep 900) &\n"
            "    (exec -a 'C:\\Program Files (x86)\\Steam\\bin\\cef\\steamwebhelper.exe' sleep 900) &\n"
            "    exit 0 ;;\n"
            "  -applaunch)\n"
            "    export WINEPREFIX='" +
            prefix_.string() +
            "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='\n"
            "    exec wine '" +
            game_.string() +
            "' ;;\n"
            "esac\n"
            "exit 0\n");

        // The decoy: not our child and outside the bottle, with the game's name.
        const fs::path decoyFolder = work_.path() / "elsewhere";
        fs::create_directories(decoyFolder);
        const fs::path pidFile = work_.path() / "decoy.pid";
        // The intermediate bash exits straight after writing the id, which leaves the sleep
        // orphaned. The exec keeps the subshell's process id, so the number from $! is the decoy's
        // own.
        ASSERT_EQ(runToEnd("bash",
                           {"-c", "(exec -a '" + (decoyFolder / "TinyGame.exe").string() +
                                      "' sleep 900) & echo $! > '" + pidFile.string() + "'"},
                           {{"PATH", "/usr/bin:/bin"}}, 10s),
                  0);
        decoy_ = std::stoi(tolvane::testing::readFile(pidFile));
        ASSERT_TRUE(alive(decoy_));
    }

    void TearDown() override {
        // Only the bottle's processes (the stand-in Steam, a game left running), then the decoy by its id.
        CrossOverEngine::stopGame(std::nullopt, {"steam.exe", "steamwebhelper.exe", "TinyGame.exe"});
        // Empty when SetUp ended before the bottle was made. With no prefix to name there is no
        // Wine server of this test to end.
        if (!prefix_.empty()) {
            runToEnd("wineserver", {"-k"}, CrossOverEngine::plainWineEnvironment(prefix_), 30s);
        }
        // The guard is essential: with id 0 the signal would go to the test's own process group.
        if (decoy_ > 0) ::kill(decoy_, SIGTERM);
    }

    // Returns a copy, so the game stays usable whatever happens to the store's library afterwards.
    // A missing game is recorded as a failure and an empty one returned.
    SteamGame tinyGame(const TolvaneStore& store) const {
        for (const SteamGame& game : store.steamLibrary().games()) {
            if (game.appID == kTinyGameAppID) return game;
        }
        ADD_FAILURE() << "the rescan did not find the game";
        return {};
    }

    // Members are destroyed in reverse order, so this folder, which holds the display's files and
    // the decoy's id, outlives the members that depend on it.
    tolvane::testing::TempDir work_;
    std::unique_ptr<testing::VirtualDisplay> display_;
    std::unique_ptr<tolvane::testing::ScopedEnv> displayVariable_;
    testing::BottleTree bottles_;
    testing::FakeCrossOver crossOver_;
    std::string bottleName_;
    fs::path prefix_;
    fs::path game_;
    pid_t decoy_ = 0;
};

// One long test because each stage needs the one before: detection, rescan, launch, 20 seconds of
// play, stop, play time on disk, and finally a second launch made by the application itself in the
// same prefix.
TEST_F(RealWineLaunch, PlayStopPlayTimeAndTheLiveVerification) {
    TolvaneStore store;
    bool detected = false;
    store.appModel()->bootstrap([&detected] { detected = true; });
    ASSERT_TRUE(waitFor([&] { return detected; }, 60s));
    ASSERT_TRUE(store.appModel()->isCrossOver()) << store.appModel()->log().toStdString();
    store.refreshEverything(false);
    ASSERT_TRUE(waitFor([&] { return !store.isRefreshing(); }, 60s));
    const SteamGame game = tinyGame(store);
    EXPECT_EQ(game.detectedExecutable, QStringLiteral("TinyGame.exe"));
    // Asked before the launch, while the decoy is the only process with the game's name, so a
    // match by name alone would fail here.
    EXPECT_FALSE(CrossOverEngine::isGameRunning(game)) << "the decoy is not the game";

    store.play(game, false);
    const auto* countdown = store.launchCountdown();
    ASSERT_TRUE(
        waitFor([&] { return countdown->stage().kind == launch::LaunchCountdownController::Stage::Kind::ready; }, 90s))
        << countdown->headlineText().toStdString() << "\n"
        << store.appModel()->log().toStdString();
    EXPECT_TRUE(CrossOverEngine::isGameRunning(game));
    EXPECT_EQ(store.appModel()->running(), QStringLiteral("Tiny Game"));

    QElapsedTimer played;
    played.start();
    // Waiting through the event loop instead of sleeping lets the watch on the game keep running.
    // The limit of 25 seconds lies above the 20 awaited, so the clock condition is what ends the
    // wait.
    waitFor([&] { return played.elapsed() >= 20000; }, 25s);
    EXPECT_TRUE(store.appModel()->running()) << "the watch still sees the game";
    // A default StopResult is the expected answer, and an empty optional would not equal it.
    EXPECT_EQ(awaitAnswer<launch::StopResult>([&](auto done) { store.stopRunningGame(done); }),
              std::make_optional(launch::StopResult()));
    EXPECT_TRUE(waitFor([&] { return !CrossOverEngine::isGameRunning(game); }, 20s));
    EXPECT_TRUE(alive(decoy_)) << "the stop left the decoy alone";

    // The file is read directly from disk below, so pending writes have to be out first.
    store.playtime()->flushWrites();
    const launch::PlaytimeRecords records = launch::loadPlaytime(Paths::support() / launch::kPlaytimeFile);
    ASSERT_TRUE(records.contains("steam:4242"));
    EXPECT_GE(records.at("steam:4242").totalSeconds, 20);

    // The application's own live verification, in the same prefix (the slow part of this test is making it).
    const tolvane::testing::TempDir runtime;
    // A runtime directory is expected to be open to its user alone, which is mode 0700.
    fs::permissions(runtime.path(), fs::perms::owner_all);
    // The application shares this test's home: its preferences point at the fake tree and the bottle.
    tolvane::testing::StudioProcess studio(std::getenv("HOME"), runtime.path(), "offscreen");
    studio.detectWindowsEngines();
    // This is a copy, so the changes take effect only once it is set back, and that must happen
    // before the process starts.
    QProcessEnvironment environment = studio.process().processEnvironment();
    environment.remove("TOLVANE_CX_BOTTLE");
    environment.insert("TOLVANE_LIVE_LAUNCH_VERIFY", QString::number(kTinyGameAppID));
    studio.process().setProcessEnvironment(environment);
    studio.start(tolvane::testing::StudioProcess::programPath(), {});
    ASSERT_TRUE(studio.process().waitForFinished(120000));
    const QString output = QString::fromUtf8(studio.process().readAllStandardOutput());
    EXPECT_EQ(studio.process().exitCode(), 0) << output.toStdString() << studio.errorOutput().toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("LIVE_VERIFY_STARTING: Tiny Game (4242) exe=TinyGame.exe\n")))
        << output.toStdString();
    // Checked with endsWith, so the verdict also has to be the last thing printed.
    EXPECT_TRUE(output.endsWith(QStringLiteral("LIVE_VERIFY_RESULT: launched=true stoppedCleanly=true\n")))
        << output.toStdString();
    EXPECT_TRUE(alive(decoy_));
}

}  // namespace
}  // namespace tolvane::app
