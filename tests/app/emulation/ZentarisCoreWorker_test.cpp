/*
 * Runs a real ZentarisCoreWorker against a scripted library and a virtual pacing clock, and checks
 * pacing, job order, opening, pad mapping, sound, snapshots and the life of the emulation thread.
 * A test scripts sessions by path, makes a worker on the fixture's library, pad and clock, and
 * blocks until an open has answered. The worker then steps the session on its own thread while the
 * test watches the step count. A stop followed by a blocking query marks the point from which the
 * recorded steps stay still.
 */
#include "app/emulation/ZentarisCoreWorker.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app::emulation {
namespace {

using testing::ScriptedSession;
using testing::ScriptedZentaris;
using testing::VirtualPacingClock;

// GoogleTest builds a new fixture for each test, so the script, the virtual clock and the pad
// start afresh and nothing recorded by one test reaches the next.
class WorkerTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so `clock` exists by the time the script
    // receives it. Script and worker must share one clock, or the recorded step times could not be
    // compared with the worker's deadlines.
    WorkerTest() : script(ScriptedZentaris::reset()) { script.clock = clock; }

    // Workers made in turn by one test share the pad and the clock. Virtual time carries on from
    // one worker to the next, so tests compare differences between step times, not absolute times.
    std::unique_ptr<ZentarisCoreWorker> makeWorker(ZentarisCoreWorker::Callbacks callbacks = {}) {
        return std::make_unique<ZentarisCoreWorker>(ScriptedZentaris::library(), pad, clock, std::move(callbacks));
    }

    // Turns the callback form into a blocking call. The promise lives in this stack frame and is
    // captured by reference, which works because get() does not return before the outcome is set.
    // There is no timeout: an open that never answers hangs the test.
    OpenOutcome open(ZentarisCoreWorker& worker, std::vector<std::string> paths) {
        std::promise<OpenOutcome> done;
        worker.openCandidates(std::move(paths), [&done](OpenOutcome outcome) { done.set_value(std::move(outcome)); });
        return done.get_future().get();
    }

    // Lets the loop run until the session stepped `steps` times, then stops it and waits for the stop.
    static void runSteps(ZentarisCoreWorker& worker, ScriptedSession& session, int steps) {
        // The bound is in real time, because virtual time says nothing about a loop that is stuck.
        // Running out of it is no failure here; a caller that needs the steps checks their number
        // itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (session.steps < steps && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        // The loop may step on until the stop takes effect, so `steps` is a lower bound and
        // callers must not expect an exact count.
        worker.stopLoop();
        worker.audioFacts();  // a job behind the stop: when it answers, the loop has stopped
    }

    ScriptedZentaris& script;
    std::shared_ptr<VirtualPacingClock> clock = std::make_shared<VirtualPacingClock>();
    std::shared_ptr<LockedPadState> pad = std::make_shared<LockedPadState>();
};

// The rows show a range of 30 to 120 frames a second: 0 and 25 rise to 30, 200 falls to 120, and
// 60 stays. NaN needs its own row because every ordered comparison with it is false, so a range
// check alone can let it through.
TEST(FramePacingTest, RatesAreClampedAndNotANumberCountsAsThirty) {
    struct Case {
        double fps;
        double paced;
        double interval;
    };
    for (const Case& c : {Case{0, 30, 1.0 / 30}, Case{25, 30, 1.0 / 30}, Case{60, 60, 1.0 / 60},
                          Case{200, 120, 1.0 / 120}, Case{std::nan(""), 30, 1.0 / 30}}) {
        SCOPED_TRACE(c.fps);
        EXPECT_DOUBLE_EQ(clampedFrameRate(c.fps), c.paced);
        EXPECT_DOUBLE_EQ(frameInterval(clampedFrameRate(c.fps)), c.interval);
    }
    // A single wait is held between half a millisecond and 50 ms: a full second is cut to 0.05,
    // and 0.0001 is raised to 0.0005.
    EXPECT_DOUBLE_EQ(frameWaitSlice(1.0), 0.05);
    EXPECT_DOUBLE_EQ(frameWaitSlice(0.0001), 0.0005);
    // At 10.01 the frame is 10 ms late, less than the interval of 0.1, so the next deadline stays
    // on the grid at 10.0 + 0.1. At 10.5 it is more than an interval late, so the grid starts
    // again a quarter interval from now: 10.5 + 0.025.
    EXPECT_DOUBLE_EQ(nextFrameDeadline(10.0, 10.01, 0.1), 10.1);
    EXPECT_DOUBLE_EQ(nextFrameDeadline(10.0, 10.5, 0.1), 10.525);
}

// A timer of whole milliseconds ticks 60 times a second: 17, 17 and 16 ms from each tick to the next, and a tick
// that came late is not made up with a burst.
TEST(FramePacingTest, ATimerOfWholeMillisecondsTicksSixtyTimesASecond) {
    // The loop below never assigns `deadline`; the function moves it on from call to call. That
    // keeps the fractions of a millisecond that the whole-number waits drop.
    double deadline = 0;
    double now = 0;
    std::vector<int> waits;
    for (int tick = 0; tick < 60; ++tick) {
        // Ideal ticks fall at 16.67, 33.33 and 50 ms. Rounding the remaining time up gives waits
        // of 17, 17 and 16, which end at 17, 34 and 50 ms, so the error does not pile up over the
        // 60 ticks.
        waits.push_back(millisecondsToNextTick(deadline, now, 1.0 / 60));
        now += waits.back() / 1000.0;
    }
    EXPECT_EQ(std::vector<int>(waits.begin(), waits.begin() + 6), (std::vector<int>{17, 17, 16, 17, 17, 16}));
    EXPECT_NEAR(now, 1.0, 1e-9);
    // Half a second late is far more than one interval, so the next tick comes a quarter of 16.67
    // ms later: 4.17 ms, rounded up to 5.
    EXPECT_EQ(millisecondsToNextTick(deadline, now + 0.5, 1.0 / 60), 5) << "a quarter tick after a late one";
}

TEST_F(WorkerTest, SessionsArePacedToTheirClampedFrameRate) {
    // The rate is kept as text because it serves both as the end of the session's path and,
    // through stod, as the number in its information.
    struct Case {
        const char* fps;
        double interval;
    };
    for (const Case& c : {Case{"0", 1.0 / 30}, Case{"25", 1.0 / 30}, Case{"200", 1.0 / 120}, Case{"60", 1.0 / 60}}) {
        SCOPED_TRACE(c.fps);
        auto session = script.file(std::string("/games/paced-") + c.fps);
        session->infoJson = testing::sessionInfo("nes", std::stod(c.fps));
        auto worker = makeWorker();
        ASSERT_TRUE(std::holds_alternative<AttachedSession>(open(*worker, {session->name})));
        runSteps(*worker, *session, 12);
        // An ASSERT rather than an EXPECT, because the loop below indexes the first twelve
        // entries.
        ASSERT_GE(session->stepTimes.size(), 12u);
        // The first entry is the forced step of the open; loop steps follow one interval apart.
        for (std::size_t i = 2; i < 12; ++i)
            EXPECT_NEAR(session->stepTimes[i] - session->stepTimes[i - 1], c.interval, 1e-9);
    }
}

TEST_F(WorkerTest, ALoopBehindByMoreThanAnIntervalStartsAgainAQuarterIntervalLater) {
    auto session = script.file("/games/stall");
    session->infoJson = testing::sessionInfo("nes", 60);
    int loopSteps = 0;
    // Calls are counted from 1 and stepTimes from 0, so the sixth call belongs to the step
    // recorded as t[5].
    session->onStep = [this, &loopSteps](ScriptedSession&) {
        // Moving the virtual clock inside the step makes the frame look half a second long without
        // any real sleep.
        if (++loopSteps == 6) clock->advance(0.5);  // the core hangs half a second on one frame
    };
    auto worker = makeWorker();
    open(*worker, {session->name});
    runSteps(*worker, *session, 12);
    const auto& t = session->stepTimes;
    const double interval = 1.0 / 60;
    // Step 6 started on time and ended 0.5 s later; the next is a quarter interval after that end.
    EXPECT_NEAR(t[6] - t[5], 0.5 + interval * 0.25, 1e-9);
    // After the new start the normal pace holds. Catching up instead would run the roughly 30
    // frames missed in half a second back to back, and this gap would shrink.
    EXPECT_NEAR(t[7] - t[6], interval, 1e-9);
}

TEST_F(WorkerTest, JobsRunInQueueOrderBeforeTheNextFrame) {
    auto session = script.file("/games/jobs");
    session->infoJson = testing::sessionInfo("nes", 60);
    std::vector<std::string> order;
    std::mutex orderMutex;
    std::atomic<int> stepsAtFirstJob{-1};
    session->onStep = [&](ScriptedSession&) {
        std::lock_guard lock(orderMutex);
        order.push_back("step");
    };
    // Steps go into the same list as the jobs, so a frame that slipped in between two jobs would
    // be visible as an entry between their letters.
    auto worker = makeWorker();
    open(*worker, {session->name});
    std::promise<void> done;
    auto* raw = worker.get();
    // Queued together (from one job, so no frame can come between the three enqueues).
    worker->enqueue([&, raw] {
        raw->enqueue([&] {
            stepsAtFirstJob = session->steps.load();
            std::lock_guard lock(orderMutex);
            order.push_back("a");
        });
        raw->enqueue([&] {
            std::lock_guard lock(orderMutex);
            order.push_back("b");
        });
        raw->enqueue([&] {
            std::lock_guard lock(orderMutex);
            order.push_back("c");
            // Only the last job frees the test, so once get() returns all three letters are in the
            // list and the captured locals are no longer needed by the jobs.
            done.set_value();
        });
    });
    done.get_future().get();
    runSteps(*worker, *session, 4);
    std::lock_guard lock(orderMutex);
    const auto a = std::find(order.begin(), order.end(), "a");
    ASSERT_NE(a, order.end());
    ASSERT_LE(std::distance(a, order.end()), static_cast<long>(order.size()));
    // Looking at the direct neighbours of "a" checks two things at once: the jobs kept their
    // order, and no "step" came between them.
    EXPECT_EQ(*(a + 1), "b");
    EXPECT_EQ(*(a + 2), "c");
}

TEST_F(WorkerTest, SessionInformationGoesOutEverySixtyLoopSteps) {
    auto session = script.file("/games/info");
    session->infoJson = testing::sessionInfo("gb", 60);
    std::vector<int> stepsAtUpdate;
    std::mutex mutex;
    ZentarisCoreWorker::Callbacks callbacks;
    callbacks.sessionInfoUpdate = [&](const ZentSessionInfo& info, std::uint64_t) {
        EXPECT_EQ(info.system_id, "gb");
        std::lock_guard lock(mutex);
        // At the first update the session has counted 61 steps, the forced one and 60 from the
        // loop, so 60 is recorded.
        stepsAtUpdate.push_back(session->steps - 1);  // the open's forced step does not count
    };
    auto worker = makeWorker(std::move(callbacks));
    open(*worker, {session->name});
    // The second update needs 121 steps in all, which 130 covers with some to spare. The loop may
    // run on past that before it stops, so the size is checked as a minimum.
    runSteps(*worker, *session, 130);
    std::lock_guard lock(mutex);
    ASSERT_GE(stepsAtUpdate.size(), 2u);
    EXPECT_EQ(stepsAtUpdate[0], 60);
    EXPECT_EQ(stepsAtUpdate[1], 120);
}

TEST_F(WorkerTest, CandidatesOpenInOrderAndRefusalsCarryTheLastMessage) {
    auto second = script.file("/games/second.nes");
    second->infoJson = testing::sessionInfo("nes", 60, "Second");
    script.refuse("/games/first.iso", "first refused");
    script.refuse("/games/other.iso", "other refused");
    auto worker = makeWorker();

    // The refusal of the first path is not reported: one candidate that opens is enough, and
    // openedPath tells which one it was.
    const OpenOutcome opened = open(*worker, {"/games/first.iso", second->name});
    ASSERT_TRUE(std::holds_alternative<AttachedSession>(opened));
    EXPECT_EQ(std::get<AttachedSession>(opened).openedPath, second->name);
    EXPECT_EQ(std::get<AttachedSession>(opened).info.title, "Second");

    const OpenOutcome refused = open(*worker, {"/games/first.iso", "/games/other.iso"});
    ASSERT_TRUE(std::holds_alternative<ZentCoreError>(refused));
    // When no candidate opens, the message of the last one tried wins over the earlier ones.
    EXPECT_EQ(std::get<ZentCoreError>(refused).message, "other refused");
    // The list that was refused as a whole still cost the running session: it is closed although
    // nothing replaces it.
    EXPECT_EQ(second->closes, 1) << "every open closes the session before it";

    const OpenOutcome none = open(*worker, {});
    ASSERT_TRUE(std::holds_alternative<ZentCoreError>(none));
    // An empty list is an error as well, with an empty message and not one left over from the open
    // before.
    EXPECT_EQ(std::get<ZentCoreError>(none).message, "");
}

TEST_F(WorkerTest, ASessionWithoutReadableInformationRunsOnTheFallback) {
    auto session = script.file("/games/Mystery Game.bin");
    session->infoJson = "";  // the library answers null
    std::atomic<bool> pixelArt{false};
    ZentarisCoreWorker::Callbacks callbacks;
    callbacks.frameReady = [&](const QImage&, bool isPixelArt, std::uint64_t) { pixelArt = isPixelArt; };
    auto worker = makeWorker(std::move(callbacks));
    const OpenOutcome opened = open(*worker, {session->name});
    ASSERT_TRUE(std::holds_alternative<AttachedSession>(opened));
    // A reference into `opened`, which therefore has to stay alive as a named variable until the
    // last check.
    const ZentSessionInfo& info = std::get<AttachedSession>(opened).info;
    EXPECT_EQ(info.core_id, "zentaris");
    EXPECT_EQ(info.system_id, "unknown");
    EXPECT_EQ(info.system_name, "Console");
    // The fallback title is the file name without its folder and extension.
    EXPECT_EQ(info.title, "Mystery Game");
    EXPECT_EQ(info.width, 320u);
    EXPECT_EQ(info.height, 240u);
    EXPECT_EQ(info.fps, 60.0);
    // The count is already 1 because the open itself forces one step.
    EXPECT_EQ(info.frames, 1u);
    runSteps(*worker, *session, 6);
    EXPECT_TRUE(pixelArt);
    // The fallback rate also drives the loop, so the steps lie a sixtieth of a second apart.
    EXPECT_NEAR(session->stepTimes[4] - session->stepTimes[3], 1.0 / 60, 1e-9);
}

TEST_F(WorkerTest, TheDPadDoublesAsTheLeftStickOnAnalogSystemsOnly) {
    struct Case {
        const char* system;
        ZentPadState pad;
        std::int16_t leftX;
        std::int16_t leftY;
    };
    // Left and Right are held together on purpose: the ps1 row expects -32767, so Left wins and
    // the two do not cancel out. Down gives a positive Y value and Up a negative one.
    const std::uint16_t leftRightDown = PadButton::Left | PadButton::Right | PadButton::Down;
    const Case cases[] = {
        {"ps1", {leftRightDown, 0, 0, 0, 0}, -32767, 32767},
        {"n64", {PadButton::Up | PadButton::Right, 0, 0, 0, 0}, 32767, -32767},
        {"ps1", {leftRightDown, 5, 0, 0, 0}, 5, 0},  // a stick off centre keeps its own values
        {"nes", {leftRightDown, 0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        // The stick value is part of the path so that the two ps1 rows get different sessions. In
        // the second of them X is 5 and Down is held, yet Y stays 0: one axis off centre turns the
        // doubling off for both.
        auto session = script.file(std::string("/games/pad-") + c.system + std::to_string(c.pad.leftX));
        session->infoJson = testing::sessionInfo(c.system, 60);
        // The pad is stored before the open, so the first set of values handed to the session
        // already holds it.
        pad->store(c.pad);
        auto worker = makeWorker();
        open(*worker, {session->name});
        worker->stopLoop();
        worker->audioFacts();  // behind the stop: the loop no longer reads pads into the session
        ASSERT_FALSE(session->pads.empty());
        EXPECT_EQ(session->pads.front()[0], c.pad.buttons) << "buttons pass unchanged";
        EXPECT_EQ(session->pads.front()[1], c.leftX);
        EXPECT_EQ(session->pads.front()[2], c.leftY);
    }
}

TEST_F(WorkerTest, TheSoundDeviceOpensAtTheCoresRateWithinLimits) {
    struct Case {
        double reported;
        int opened;
    };
    // Rates from 8000 to 192000 are used as reported, both ends included. Anything outside becomes
    // 48000 and not the nearest limit: 4000 opens at 48000, not at 8000.
    for (const Case& c : {Case{0, 48000}, Case{4000, 48000}, Case{8000, 8000}, Case{44100, 44100}, Case{192000, 192000},
                          Case{192001, 48000}}) {
        SCOPED_TRACE(c.reported);
        auto session = script.file("/games/rate-" + std::to_string(c.reported));
        session->infoJson = testing::sessionInfo("gb", 60);
        session->sampleRate = c.reported;
        auto worker = makeWorker();
        open(*worker, {session->name});
        worker->stopLoop();
        EXPECT_EQ(worker->audioFacts().deviceRate, c.opened);
    }
}

TEST_F(WorkerTest, ForcedStepsCopyUnchangedFramesAndLoopStepsDoNot) {
    auto session = script.file("/games/still");
    session->infoJson = testing::sessionInfo("ps1", 60);
    // The session reports that its picture did not change, which lets the test tell steps that
    // copy regardless from steps that skip.
    session->changes = false;
    std::atomic<int> frames{0};
    ZentarisCoreWorker::Callbacks callbacks;
    callbacks.frameReady = [&](const QImage&, bool, std::uint64_t) { ++frames; };
    auto worker = makeWorker(std::move(callbacks));
    const OpenOutcome opened = open(*worker, {session->name});
    const QImage& first = std::get<AttachedSession>(opened).firstFrame;
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.format(), QImage::Format_RGBX8888);
    EXPECT_EQ(first.size(), QSize(4, 2));
    runSteps(*worker, *session, 10);
    // The first picture came back inside the open's outcome and not through frameReady, so the
    // count stays at zero even though a frame was copied.
    EXPECT_EQ(frames, 0);
}

TEST_F(WorkerTest, ControlsWithoutASessionDoNothing) {
    auto worker = makeWorker();
    std::atomic<bool> resetCalled{false};
    // A reset without a session does not answer at all, while a load or a save without one answers
    // with a failure so that its caller is not left waiting.
    worker->reset([&](const QImage&, bool) { resetCalled = true; });
    std::promise<std::tuple<bool, bool, bool>> loaded;
    worker->loadState({1, 2, 3}, 0, [&](bool ok, const QImage& image, bool pixelArt) {
        loaded.set_value({ok, image.isNull(), pixelArt});
    });
    std::promise<bool> saved;
    worker->saveState([&](std::optional<SavedSnapshot> snapshot) { saved.set_value(snapshot.has_value()); });
    worker->startLoop();
    EXPECT_EQ(loaded.get_future().get(), std::make_tuple(false, true, true));
    EXPECT_FALSE(saved.get_future().get());
    // The absence of a call can be checked only after the reset has had its turn; this query is
    // queued behind it and returns once that is past.
    worker->audioFacts();
    EXPECT_FALSE(resetCalled);
}

TEST_F(WorkerTest, AZeroLengthSnapshotIsNoSnapshot) {
    auto session = script.file("/games/nostate");
    session->infoJson = testing::sessionInfo("nes", 60);
    // The scripted core now answers a save with zero bytes, which has to come out as an empty
    // optional and not as a snapshot of length zero.
    session->state.clear();
    auto worker = makeWorker();
    open(*worker, {session->name});
    std::promise<bool> saved;
    worker->saveState([&](std::optional<SavedSnapshot> snapshot) { saved.set_value(snapshot.has_value()); });
    EXPECT_FALSE(saved.get_future().get());
}

TEST_F(WorkerTest, DemosTakeAtLeastOneWarmUpStepAndStartOnlyWhenAsked) {
    auto demo = script.demo("nes");
    demo->infoJson = "";
    auto worker = makeWorker();
    std::promise<OpenOutcome> done;
    // Zero warm-up steps are asked for, but one is taken all the same, so the attached session has
    // a frame to show.
    worker->openDemo("nes", false, 0, [&](OpenOutcome outcome) { done.set_value(std::move(outcome)); });
    const OpenOutcome outcome = done.get_future().get();
    ASSERT_TRUE(std::holds_alternative<AttachedSession>(outcome));
    const ZentSessionInfo& info = std::get<AttachedSession>(outcome).info;
    EXPECT_EQ(info.system_id, "nes");
    // With no readable information a demo falls back on its system: the id it was opened with,
    // that system's name and a fixed title, since there is no file name to use.
    EXPECT_EQ(info.system_name, "NES");
    EXPECT_EQ(info.title, "Zentaris Demo");
    EXPECT_EQ(info.frames, 1u);
    worker->audioFacts();
    EXPECT_EQ(demo->steps, 1) << "one warm-up step and no loop";
}

// Linux lists one folder per thread under /proc/self/task, with the thread's name in `comm`. A
// thread that ends during the walk leaves `name` empty and so does not match. The search covers
// the whole process, so the thread of another worker counts as well.
bool emulationThreadRuns() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == ZentarisCoreWorker::threadName) return true;
    }
    return false;
}

// A run that never emulates holds no emulation thread: closing, stopping and muting are only queued, and the
// first job that needs the thread starts it, under its name.
TEST_F(WorkerTest, TheEmulationThreadStartsWithTheFirstJobThatNeedsIt) {
    auto worker = makeWorker();
    worker->setMuted(true);
    worker->stopLoop();
    worker->closeSession();
    worker->closeSessionSynchronously(1);
    // None of the four calls above started the thread, not even the synchronous close, which has
    // no session to wait for.
    EXPECT_FALSE(worker->hasStarted());
    worker->audioFacts();
    EXPECT_TRUE(worker->hasStarted());
    EXPECT_TRUE(emulationThreadRuns());
}

TEST_F(WorkerTest, TheEmulationThreadHasAnEightMebibyteStack) {
    auto worker = makeWorker();
    std::promise<std::size_t> stack;
    // The size is read from inside a job because pthread_self() must be the emulation thread. If
    // the query fails the size stays 0 and the check below fails. The system may round a stack up,
    // hence "at least".
    worker->enqueue([&stack] {
        pthread_attr_t attributes;
        std::size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &size);
            pthread_attr_destroy(&attributes);
        }
        stack.set_value(size);
    });
    EXPECT_GE(stack.get_future().get(), ZentarisCoreWorker::stackBytes);
}

TEST_F(WorkerTest, ASoundDeviceThatWillNotOpenLeavesASilentSessionThatPlaysOn) {
    // SDL picks its audio driver from this variable, and a name it does not know makes the device
    // fail to open. It has to be set before the session is opened.
    tolvane::testing::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    auto session = script.file("/games/silent");
    session->infoJson = testing::sessionInfo("gb", 60);
    session->audioPerStep = std::vector<std::int16_t>(1470, 300);
    std::atomic<int> frames{0};
    ZentarisCoreWorker::Callbacks callbacks;
    callbacks.frameReady = [&](const QImage&, bool, std::uint64_t) { ++frames; };
    auto worker = makeWorker(std::move(callbacks));
    ASSERT_TRUE(std::holds_alternative<AttachedSession>(open(*worker, {session->name})));
    runSteps(*worker, *session, 20);
    EXPECT_EQ(worker->audioFacts().deviceRate, 0);
    // Twenty steps include the forced one of the open, whose picture goes out with the outcome, so
    // at least 19 remain for frameReady.
    EXPECT_GE(frames, 19) << "every loop step still draws";
}

TEST_F(WorkerTest, AHungCloseAtQuitIsWaitedForAtMostTheTimeout) {
    auto session = script.file("/games/hangs");
    session->infoJson = testing::sessionInfo("nes", 60);
    // Static, and the lambda captures nothing, because the hung close can outlive this test's
    // stack frame. The assignment below resets the flag for a repeated run in the same process.
    static std::atomic<bool> closeEnded;
    closeEnded = false;
    session->onClose = [] {
        // Four seconds against a wait of 2.5 leaves 1.5 s of margin, so a slow machine does not
        // make the close end before the check.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        closeEnded = true;
    };
    auto worker = makeWorker();
    open(*worker, {session->name});
    const auto start = std::chrono::steady_clock::now();
    worker->closeSessionSynchronously(2.5);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 2.4) << "the close was given its time";
    EXPECT_FALSE(closeEnded) << "the wait ended while the core still hung in its close";
    // Destroying the worker while the close still runs abandons the thread instead of ending the process.
    worker.reset();
}

}  // namespace
}  // namespace tolvane::app::emulation
