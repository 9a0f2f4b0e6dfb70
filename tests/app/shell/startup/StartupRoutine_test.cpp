/*
 * Runs the startup routine against a fake world and checks which services it calls, in which
 * order, and what it prints. StartupRun connects the routine to a FakeWorld, starts it and turns
 * the event loop until the routine reports its end or asks for the process to exit. The tests then
 * compare the recorded events, lines and exit status. Timers are cut to a millisecond, so waits
 * that are long in real use pass quickly but still go through the event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

#include <string>
#include <vector>

#include "app/shell/startup/StartupRoutine.h"

namespace tolvane::app::startup {
namespace {

using namespace std::chrono_literals;

// Records every call in order; the tests give the answers.
struct FakeWorld {
    // Service calls and printed lines are kept in separate lists, so the order of a line relative
    // to a call isn't recorded.
    std::vector<std::string> events;
    std::vector<std::string> lines;
    std::vector<SteamGame> games;
    std::optional<std::string> bottleConfig;
    // Answers of the first reads, in order, before `bottleConfig` answers the rest.
    std::vector<std::optional<std::string>> firstBottleReads;
    std::optional<std::string> account;
    // Index of the first check that answers true, counted from 0: with 2, the third check is the
    // first to find the game running.
    int runningFromTick = -1;  // -1: the game never runs
    int measuringPolls = 0;    // isMeasuring answers true this many times
    bool stopAnswer = true;
    int ticksSeen = 0;
    int measuringAsked = 0;
    std::optional<int> exitStatus;
    bool finished = false;

    // The callbacks hold a pointer to this object, so it must stay in place and outlive the
    // routine that uses them.
    StartupServices services() {
        StartupServices s;
        s.selectRemotePage = [this] { events.push_back("selectRemotePage"); };
        // Completes at once, inside the call itself; the routine must cope with its continuation
        // running before bootstrap has returned.
        s.bootstrap = [this](std::function<void()> done) {
            events.push_back("bootstrap");
            done();
        };
        s.showTutorial = [this] { events.push_back("showTutorial"); };
        s.reloadGames = [this](std::function<void()> done) {
            events.push_back("reloadGames");
            done();
        };
        s.runBenchmark = [this] { events.push_back("runBenchmark"); };
        // Counts each question, including the one answered with false: with measuringPolls at 3
        // the answers are true, true, true, false, which makes four.
        s.isMeasuring = [this] { return measuringAsked++ < measuringPolls; };
        s.launchWithTunedProfile = [this] { events.push_back("launchWithTunedProfile"); };
        s.applyGraphicsSettings = [this] { events.push_back("applyGraphicsSettings"); };
        // Each read uses up one queued answer; once the queue is empty, bottleConfig answers from
        // then on. The event is recorded either way.
        s.readBottleConfig = [this] {
            events.push_back("readBottleConfig");
            if (firstBottleReads.empty()) return bottleConfig;
            const std::optional<std::string> answer = firstBottleReads.front();
            firstBottleReads.erase(firstBottleReads.begin());
            return answer;
        };
        s.bottleName = [] { return std::string("Steam"); };
        s.signedInSteamAccount = [this] { return account; };
        s.games = [this] { return games; };
        s.play = [this](const SteamGame& game) { events.push_back("play " + std::to_string(game.appID)); };
        // A game that never runs leaves ticksSeen untouched, because the first condition already
        // fails.
        s.isGameRunning = [this](const SteamGame&) { return runningFromTick >= 0 && ticksSeen++ >= runningFromTick; };
        s.onScreenWineWindowCount = [] { return std::size_t{2}; };
        s.launchPhaseLabel = [] { return std::string("Launching"); };
        s.stopGame = [this](const SteamGame&) {
            events.push_back("stopGame");
            return stopAnswer;
        };
        s.printLine = [this](const std::string& line) { lines.push_back(line); };
        s.flush = [this] { events.push_back("flush"); };
        // Only records the status and returns, unlike a real exit, so the test can go on to look
        // at the results.
        s.exitProcess = [this](int status) {
            events.push_back("exit " + std::to_string(status));
            exitStatus = status;
        };
        return s;
    }
};

// Shortens the delays only; limits such as maxBenchmarkPolls keep their defaults unless a test
// sets them.
StartupTiming fastTiming() {
    StartupTiming timing;
    timing.settle = 1ms;
    timing.tick = 1ms;
    timing.grace = 1ms;
    timing.benchmarkPoll = 1ms;
    return timing;
}

// Gives up silently after five seconds, so a routine that hangs shows up in the caller's
// expectations and doesn't block the test run.
void spinUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One start of the routine. It only refers to the world, which the test declares first and
// inspects after go() has returned and the routine is gone.
struct StartupRun {
    FakeWorld& world;
    AutomationSettings settings;
    bool tutorialCompleted = false;
    StartupTiming timing = fastTiming();

    void go() {
        StartupRoutine routine(world.services(), timing);
        // Connected before run(), because with callbacks that complete at once the signal may come
        // while run() is still on the stack.
        QObject::connect(&routine, &StartupRoutine::finished, [this] { world.finished = true; });
        routine.run(settings, tutorialCompleted);
        // Normal starts end with the finished signal, whereas the live verification ends by asking
        // for an exit; either one stops the wait.
        spinUntil([this] { return world.finished || world.exitStatus.has_value(); });
        // Nothing more may happen once the routine is done.
        QCoreApplication::processEvents();
    }
};

SteamGame steamGame(std::uint32_t appID, const char* name) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    return game;
}

using Events = std::vector<std::string>;

// The event lists are compared whole, so an extra call fails as surely as a missing or misplaced
// one. The screenshot road makes no service call but still has to report that it finished.
TEST(StartupRoutine, NormalStartRoads) {
    const struct {
        const char* name;
        AutomationSettings settings;
        bool tutorialCompleted;
        Events events;
    } cases[] = {
        {"first run: bootstrap, then the tour", {}, false, {"bootstrap", "showTutorial"}},
        {"completed tour", {}, true, {"bootstrap"}},
        {"stream sheet selects the remote page before the bootstrap",
         {.streamSheet = true},
         false,
         {"selectRemotePage", "bootstrap"}},
        {"screenshots: nothing at all", {.renderShots = true, .streamSheet = true}, false, {}},
        {"auto launch skips the tour",
         {.autoLaunch = true},
         false,
         {"bootstrap", "reloadGames", "runBenchmark", "launchWithTunedProfile"}},
    };
    for (const auto& c : cases) {
        FakeWorld world;
        StartupRun{world, c.settings, c.tutorialCompleted}.go();
        EXPECT_TRUE(world.finished) << c.name;
        EXPECT_EQ(world.events, c.events) << c.name;
        EXPECT_TRUE(world.lines.empty()) << c.name;
    }
}

TEST(StartupRoutine, AutoLaunchWaitsForTheBenchmarkWithinItsPollLimit) {
    const struct {
        int measuringPolls;
        int pollLimit;
        int asked;
    } cases[] = {
        {0, 400, 1},  // not measuring right after the start: launches at once
        {3, 400, 4},  // three waits, then the state is read as done
        {50, 5, 5},   // still measuring at the limit: launches anyway after five waits
    };
    // With 50 measuring polls and a limit of 5, the fifth answer is still true, yet no sixth
    // question follows and the launch goes ahead.
    for (const auto& c : cases) {
        FakeWorld world;
        world.measuringPolls = c.measuringPolls;
        StartupRun run{world, {.autoLaunch = true}, true};
        run.timing.maxBenchmarkPolls = c.pollLimit;
        run.go();
        EXPECT_EQ(world.measuringAsked, c.asked) << c.measuringPolls << " / " << c.pollLimit;
        EXPECT_EQ(world.events.back(), "launchWithTunedProfile");
    }
}

TEST(StartupRoutine, LiveVerificationWithAnEmptyLibraryEndsWithStatusOne) {
    FakeWorld world;
    StartupRun{world, {.liveVerifyAppID = 730u}}.go();
    ASSERT_EQ(world.exitStatus, 1);
    EXPECT_EQ(world.lines, (std::vector<std::string>{
                               "LIVE_VERIFY_BOTTLE: Steam games=0 steamAccount=none metalFX=false metal4=false "
                               "msync=false hudVisible=false hudLog=false",
                               "LIVE_VERIFY_ERROR: appID 730 not found among []"}));
    // The configuration is read only after the graphics settings were applied, once for the
    // graphics state and once for the HUD state. No tour is shown although none was completed.
    EXPECT_EQ(world.events, (Events{"bootstrap", "applyGraphicsSettings", "readBottleConfig", "readBottleConfig",
                                    "flush", "exit 1"}));
}

TEST(StartupRoutine, LiveVerificationReadsTheBottleAfterApplyingTheGraphicsSettings) {
    FakeWorld world;
    world.games = {steamGame(620, "Portal 2"), steamGame(70, "Half-Life")};
    world.account = "ada";
    world.bottleConfig = "[EnvironmentVariables]\n\"D3DM_ENABLE_METALFX\" = \"1\"\n\"MTL_HUD_ENABLED\" = \"1\"\n";
    StartupRun{world, {.liveVerifyAppID = 730u}}.go();
    ASSERT_EQ(world.exitStatus, 1);
    ASSERT_EQ(world.lines.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(world.lines[0].rfind("LIVE_VERIFY_BOTTLE: Steam games=2 steamAccount=ada metalFX=true ", 0), 0u)
        << world.lines[0];
    EXPECT_NE(world.lines[0].find(" hudVisible=true "), std::string::npos) << world.lines[0];
    EXPECT_EQ(world.lines[1], "LIVE_VERIFY_ERROR: appID 730 not found among [620, 70]");
}

// The graphics state and the HUD state each come from a read of their own.
TEST(StartupRoutine, LiveVerificationReadsEachBottleStateAfresh) {
    FakeWorld world;
    // The first read gets nothing and the second gets the configuration below. That is why metalFX
    // stays false although the text switches it on, while hudVisible is true; a single shared read
    // would make both agree.
    world.firstBottleReads = {std::nullopt};  // unreadable while the graphics state is read
    world.bottleConfig = "[EnvironmentVariables]\n\"D3DM_ENABLE_METALFX\" = \"1\"\n\"MTL_HUD_ENABLED\" = \"1\"\n";
    StartupRun{world, {.liveVerifyAppID = 730u}}.go();
    ASSERT_EQ(world.lines.size(), 2u);
    EXPECT_EQ(world.lines[0],
              "LIVE_VERIFY_BOTTLE: Steam games=0 steamAccount=none metalFX=false metal4=false "
              "msync=false hudVisible=true hudLog=false");
}

TEST(StartupRoutine, LiveVerificationWatchesUntilTheGameRunsThenStopsIt) {
    // The status depends on whether the game ran, not on whether it stopped: the second case ends
    // with 0 despite the failed stop. A game first seen at index 2 gives the three ticks 0, 1 and
    // 2, and one that never runs uses up all 24.
    const struct {
        const char* name;
        int runningFromTick;
        bool stopAnswer;
        int status;
        std::size_t ticks;
        std::string result;
    } cases[] = {
        {"runs within the first tick", 0, true, 0, 1, "LIVE_VERIFY_RESULT: launched=true stoppedCleanly=true"},
        {"runs at the third tick", 2, false, 0, 3, "LIVE_VERIFY_RESULT: launched=true stoppedCleanly=false"},
        {"never runs", -1, true, 2, 24, "LIVE_VERIFY_RESULT: launched=false stoppedCleanly=true"},
    };
    for (const auto& c : cases) {
        FakeWorld world;
        world.games = {steamGame(70, "Half-Life"), steamGame(730, "Counter-Strike 2")};
        world.runningFromTick = c.runningFromTick;
        world.stopAnswer = c.stopAnswer;
        StartupRun{world, {.liveVerifyAppID = 730u}}.go();
        ASSERT_EQ(world.exitStatus, c.status) << c.name;
        // Two lines come before the ticks (bottle and start) and one after them (result), so the
        // case without a running game prints 27.
        ASSERT_EQ(world.lines.size(), 2 + c.ticks + 1) << c.name;
        EXPECT_EQ(world.lines[1], "LIVE_VERIFY_STARTING: Counter-Strike 2 (730) exe=auto") << c.name;
        for (std::size_t tick = 0; tick < c.ticks; ++tick) {
            // Mirrors the rule of the fake's isGameRunning, so only the last tick of a successful
            // run says true.
            const bool running = c.runningFromTick >= 0 && static_cast<int>(tick) >= c.runningFromTick;
            EXPECT_EQ(world.lines[2 + tick], "LIVE_VERIFY_TICK[" + std::to_string(tick) + "]: running=" +
                                                 (running ? "true" : "false") + " phase=Launching wineWindows=2")
                << c.name;
        }
        EXPECT_EQ(world.lines.back(), c.result) << c.name;
        const Events& events = world.events;
        EXPECT_EQ(std::count(events.begin(), events.end(), "play 730"), 1) << c.name;
        // The stop is requested even when the game was never seen running.
        EXPECT_EQ(std::count(events.begin(), events.end(), "stopGame"), 1) << c.name;
        // Standard output is flushed before the process ends.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2], "flush") << c.name;
    }
}

}  // namespace
}  // namespace tolvane::app::startup
