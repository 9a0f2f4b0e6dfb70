// The play time a Steam launch earns, over the real process table and the wall clock: a scripted launcher stands in
// for Steam and either starts the game in the bottle (a process of ours only by its environment) or never does.
// What counts is what `playtime.json` holds after the Stop button, the quit or a termination signal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <signal.h>

#include <chrono>
#include <thread>

#include "app/crossover/Bottles.h"
#include "app/launch/PlaytimeFile.h"
#include "app/platform/process/ChildProcesses.h"
#include "app/platform/process/ProcessTable.h"
#include "app/platform/signals/QuitSignals.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/support/AwaitAnswer.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Counted from just before `play`, not from when the game appears. The last check expects 20
// credited seconds, so the two numbers must change together.
constexpr auto kPlayed = 20s;

enum class Ending { stopButton, quit, terminationSignal };

// `name` becomes the test's suffix in the suite below, so it must be unique and hold only letters,
// digits and underscores, as gtest demands.
struct PlayCase {
    std::string name;
    bool gameStarts;
    Ending ending;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlaytimeOverProcesses : public ::testing::TestWithParam<PlayCase> {
protected:
    PlaytimeOverProcesses() {
        bottles.addSteamBottle(bottle);
        app::testing::BottleTree::choose(bottle);
        folder.write("steam.exe", "MZ");
    }
    // The store goes first, so that nothing watches the bottle while its processes are killed. A
    // game that still sleeps would otherwise outlive the test by up to ten minutes.
    ~PlaytimeOverProcesses() override {
        store.reset();
        // A scan without a value becomes an empty list, and then nothing is killed.
        for (const auto& process : platform::scanProcesses().value_or(std::vector<platform::ProcessEntry>{})) {
            const auto environment = platform::processEnvironment(process.pid, {"CX_BOTTLE"});
            if (environment.contains("CX_BOTTLE") && environment.at("CX_BOTTLE") == bottle) {
                ::kill(process.pid, SIGKILL);
            }
        }
    }

    // The launcher hands the game to a shell that starts it in the background and ends, as Steam would: the game
    // is none of our children, only its environment names the bottle and our home.
    void launchGame() {
        // The whole environment is given here: PATH lets bash find `sleep`, and the other two tie
        // the process to this test's bottle and the real home.
        const std::map<std::string, std::string> environment{
            {"PATH", "/usr/bin:/bin"}, {"CX_BOTTLE", bottle}, {"HOME", CrossOverEngine::realUserHome().string()}};
        // `exec -a` sets the first argument of `sleep` to a Windows path ending in Tiny.exe, the
        // name the test gives as the game's detected executable. `exec` also replaces the
        // subshell, so one process stands for the game, and its 600 seconds far outlast the play.
        const platform::SpawnResult shell = platform::ChildProcesses::shared().spawn(
            {"/bin/bash", {"-c", "(exec -a 'C:\\Games\\Tiny\\Tiny.exe' sleep 600) &"}, environment, -1});
        // Waits for the shell alone, which ends at once because the game runs in the background.
        if (shell.started()) platform::ChildProcesses::shared().waitForExit(shell.pid, 10s);
    }

    StoreSources sources() {
        StoreSources s;
        s.supportFolder = [this] { return folder.path() / "support"; };
        s.hostSnapshot = [] { return model::HostSnapshot{}; };
        s.scan = [] { return ScanResult{}; };
        s.activeBottle = [this] { return QString::fromStdString(bottle); };
        s.bottleConfig = [this] { return bottles.bottle(bottle) / "cxbottle.conf"; };
        s.optimizerRuntime = [] { return std::make_shared<optimize::testing::ScriptedRuntime>(); };
        s.engineServices = [this] {
            // Looking at processes and stopping the game stay the system's own; the install, the
            // executable, the bottle's name and the launch are scripted.
            const EngineServices system = EngineServices::system();
            EngineServices e;
            e.crossOverInstalled = [] { return true; };
            e.steamExecutable = [this] { return folder.path() / "steam.exe"; };
            e.discoverBottleName = [this] { return QString::fromStdString(bottle); };
            e.processNames = system.processNames;
            e.isAnyRunning = system.isAnyRunning;
            e.stopGame = system.stopGame;
            // Returns in the same way whether or not a game was started, so the store can learn
            // the difference only from the process table.
            e.launchSteamGame =
                [this](const SteamGame&, const std::vector<std::string>&, const std::vector<std::string>&,
                       std::function<void(const catalogue::LaunchPhase&)>, std::function<void(const std::string&)>) {
                    if (GetParam().gameStarts) launchGame();
                };
            return e;
        };
        s.hudSettings = &hud;
        return s;
    }

    // Flushes pending writes before reading the file back. A missing record gives -1, which keeps
    // it apart from a record of 0 seconds.
    std::int64_t creditedOnDisk() {
        store->playtime()->flushWrites();
        const launch::PlaytimeRecords records = launch::loadPlaytime(folder.path() / "support" / launch::kPlaytimeFile);
        const auto found = records.find("steam:4242");
        return found == records.end() ? -1 : found->second.totalSeconds;
    }

    tolvane::testing::TempDir folder;
    app::testing::BottleTree bottles;
    // The process id keeps test runs side by side from finding, or killing, each other's games.
    const std::string bottle = "Played-" + std::to_string(::getpid());
    HUDSettings hud{[this] { return folder.path() / "hud.conf"; }};
    // Declared last and so destroyed first: its sources point into the members above.
    std::unique_ptr<TolvaneStore> store;
};

TEST_P(PlaytimeOverProcesses, OnlyAGameThatRanIsCredited) {
    store = std::make_unique<TolvaneStore>(sources());
    AppModel::Timing timing;
    // One look a second fits the one second of tolerance in the last check.
    timing.watchInterval = 1s;
    store->appModel()->setTiming(timing);
    bool booted = false;
    store->appModel()->bootstrap([&booted] { booted = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return booted; }, 10000));
    SteamGame game;
    game.appID = 4242;
    game.name = QStringLiteral("Tiny Game");
    game.installState = steam::InstallState::Installed;
    game.detectedExecutable = QStringLiteral("Tiny.exe");

    // Taken before `play`, so the wait for the session counts towards the 20 seconds: if that
    // takes 400 ms, the wait after it lasts 19,600 ms.
    const auto start = std::chrono::steady_clock::now();
    store->play(game, false);
    // A session opens in every case, even when no game starts, so an open session alone must not
    // earn credit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->playtime()->activeSessionKey().has_value(); }, 10000));
    // Past the watch's first looks, and then until the play has lasted its time.
    QTest::qWait(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kPlayed - (std::chrono::steady_clock::now() - start))
            .count()));
    switch (GetParam().ending) {
    case Ending::stopButton:
        ASSERT_TRUE(
            tolvane::testing::awaitAnswer<launch::StopResult>([&](auto done) { store->stopRunningGame(done); }));
        break;
    case Ending::quit:
        // Posted to the loop, since `exit` has no effect before `exec` runs.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        break;
    case Ending::terminationSignal: {
        // As the application takes the signal: the event loop ends the normal way.
        platform::QuitSignals quitSignals;
        // Without a handler in place, the SIGTERM below would end the test process itself.
        ASSERT_TRUE(quitSignals.isActive());
        QObject::connect(&quitSignals, &platform::QuitSignals::quitRequested, [](int) { QCoreApplication::exit(0); });
        QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
        QCoreApplication::exec();
        break;
    }
    }
    // Read while the store still lives, so the credit comes from the ending and not from the
    // store's destruction.
    const std::int64_t credited = creditedOnDisk();
    if (GetParam().gameStarts) {
        EXPECT_NEAR(credited, 20, 1);
    } else {
        EXPECT_EQ(credited, -1) << "a launcher that never started the game is no play time, nor a day played";
    }
}

// Each case plays for 20 seconds, so the suite takes at least 100.
INSTANTIATE_TEST_SUITE_P(Cases, PlaytimeOverProcesses,
                         ::testing::Values(PlayCase{"NeverStartedStopped", false, Ending::stopButton},
                                           PlayCase{"NeverStartedAtQuit", false, Ending::quit},
                                           PlayCase{"RanStopped", true, Ending::stopButton},
                                           PlayCase{"RanAtQuit", true, Ending::quit},
                                           PlayCase{"RanUntilTerminated", true, Ending::terminationSignal}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane::app
