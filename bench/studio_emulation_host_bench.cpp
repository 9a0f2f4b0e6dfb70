// The emulation host's cost and timing: the work it adds per frame over calling the library directly, how
// closely its loop keeps the core's frame period, and whether the sound output runs dry while a libretro
// core plays. Runs the built-in NES demo, or the game file given as the last argument.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/emulation/ZentarisCoreWorker.h"
#include "bench/WallTimeComparison.h"
#include "tests/app/emulation/HostPrograms.h"
#include "tests/support/FrameHash.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tolvane::app::emulation;

std::string gameFile;  // empty: the NES demo
// Enough frames that a run lasts about a second, well beyond the open and a scheduler's time slices.
constexpr int kFrames = 600;
constexpr int kRounds = 41;
// The runs that keep the core's own pace: ten seconds of play.
constexpr int kPacedFrames = 600;

ZentarisSession* openDirect(const ZentarisLibrary& lib) {
    char error[512] = {};
    return gameFile.empty() ? lib.session_open_demo("nes", error, sizeof error)
                            : lib.session_open_file(gameFile.c_str(), error, sizeof error);
}

// One frame as the host makes it: pad, step, drain, copy. True when the frame changed (and was copied).
bool directFrame(const ZentarisLibrary& lib, ZentarisSession* session, std::vector<std::int16_t>& audio,
                 std::vector<std::uint8_t>& pixels) {
    lib.session_set_pad(session, 0, 0, 0, 0, 0, 0);
    const bool changed = lib.session_step_frame_ex(session);
    lib.session_drain_audio(session, audio.data(), audio.size());
    if (!changed) return false;
    const std::size_t size = std::size_t{lib.session_width(session)} * lib.session_height(session) * 4;
    pixels.resize(size);
    lib.session_copy_rgba(session, pixels.data(), size);
    return true;
}

std::vector<std::uint64_t> directHashes;

// Steps the game as the host would and keeps each drawn frame's hash; untimed, for the host's comparison.
void recordDirectHashes(const ZentarisLibrary& lib) {
    std::vector<std::int16_t> audio(16384);
    std::vector<std::uint8_t> pixels;
    ZentarisSession* session = openDirect(lib);
    if (session == nullptr) return;
    directHashes.clear();
    for (int frame = 0; frame <= kFrames; ++frame) {
        if (directFrame(lib, session, audio, pixels)) directHashes.push_back(tolvane::testing::frame_hash(pixels));
    }
    lib.session_close(session);
}

// The processor time of the whole process, every thread's.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// One run's time from before the open to the last frame: on the clock, and the processor time the process spent
// meanwhile. On a shared machine the clock also counts the time the run waited for a processor; the processor
// time counts only the work.
struct RunTime {
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

class RunClock {
public:
    RunTime stop() const {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count(),
                processCpuSeconds() - cpuStart_};
    }

private:
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
    double cpuStart_ = processCpuSeconds();
};

// `kFrames` + 1 frames made by direct calls; nothing when the game does not open.
std::optional<RunTime> directRun(const ZentarisLibrary& lib) {
    std::vector<std::int16_t> audio(16384);
    std::vector<std::uint8_t> pixels;
    // Timed from before the open, as the worker is, to the last frame.
    const RunClock clock;
    ZentarisSession* session = openDirect(lib);
    if (session == nullptr) return std::nullopt;
    for (int frame = 0; frame <= kFrames; ++frame) directFrame(lib, session, audio, pixels);
    const RunTime time = clock.stop();
    lib.session_close(session);
    return time;
}

// A clock that never sleeps: the worker steps frames back to back, so its time is its own work.
class FreeRunningClock final : public PacingClock {
public:
    double now() override {
        std::lock_guard lock(mutex_);
        return time_;
    }
    void waitFor(std::condition_variable&, std::unique_lock<std::mutex>&, double seconds) override {
        std::lock_guard lock(mutex_);
        time_ += seconds;
    }

private:
    std::mutex mutex_;
    double time_ = 0;
};

struct FrameLog {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::uint64_t> hashes;
    std::vector<double> times;
    bool keepHashes = true;
    std::size_t awaited = 0;  // the waiter is woken once, at this many frames, not at every frame
};

ZentarisCoreWorker::Callbacks logging(FrameLog& log) {
    ZentarisCoreWorker::Callbacks callbacks;
    callbacks.frameReady = [&log](const QImage& image, bool, std::uint64_t) {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        std::uint64_t hash = 0;
        if (log.keepHashes)
            hash = tolvane::testing::frame_hash({image.constBits(), static_cast<std::size_t>(image.sizeInBytes())});
        std::lock_guard lock(log.mutex);
        log.hashes.push_back(hash);
        log.times.push_back(now);
        if (log.hashes.size() >= log.awaited) log.arrived.notify_all();
    };
    return callbacks;
}

std::optional<AttachedSession> openOnWorker(ZentarisCoreWorker& worker, const std::string& file) {
    std::promise<OpenOutcome> opened;
    const auto done = [&opened](OpenOutcome outcome) { opened.set_value(std::move(outcome)); };
    if (file.empty()) {
        worker.openDemo("nes", true, 1, done);
    } else {
        worker.openCandidates({file}, done);
    }
    OpenOutcome outcome = opened.get_future().get();
    if (auto* session = std::get_if<AttachedSession>(&outcome)) return std::move(*session);
    return std::nullopt;
}

bool waitForFrames(FrameLog& log, std::size_t count, std::chrono::seconds limit) {
    std::unique_lock lock(log.mutex);
    log.awaited = count;
    return log.arrived.wait_for(lock, limit, [&] { return log.hashes.size() >= count; });
}

// The same through the host's worker, stepping frames back to back; nothing when the game does not open or the
// frames do not come.
std::optional<RunTime> hostRun() {
    FrameLog log;
    log.keepHashes = false;
    ZentarisCoreWorker worker(ZentarisLibrary::linked(), std::make_shared<LockedPadState>(),
                              std::make_shared<FreeRunningClock>(), logging(log));
    const RunClock clock;
    if (!openOnWorker(worker, gameFile)) return std::nullopt;
    const bool complete = waitForFrames(log, kFrames, std::chrono::seconds(60));
    const RunTime time = clock.stop();
    worker.stopLoop();
    if (!complete) return std::nullopt;
    return time;
}

// Whether the host delivers the frames the direct calls make: it copies what the core drew, nothing else.
bool hostFramesMatchDirectOnes() {
    recordDirectHashes(ZentarisLibrary::linked());
    FrameLog check;
    ZentarisCoreWorker worker(ZentarisLibrary::linked(), std::make_shared<LockedPadState>(),
                              std::make_shared<FreeRunningClock>(), logging(check));
    const auto first = openOnWorker(worker, gameFile);
    if (!first) return false;
    waitForFrames(check, kFrames, std::chrono::seconds(60));
    worker.stopLoop();
    std::vector<std::uint64_t> host;
    host.push_back(tolvane::testing::frame_hash(
        {first->firstFrame.constBits(), static_cast<std::size_t>(first->firstFrame.sizeInBytes())}));
    host.insert(host.end(), check.hashes.begin(), check.hashes.end());
    const std::size_t compared = std::min(host.size(), directHashes.size());
    return !directHashes.empty() &&
           std::equal(host.begin(), host.begin() + static_cast<long>(compared), directHashes.begin());
}

// What the rounds measured, for the closing lines: on the clock, and in processor time.
tolvane::bench::AlternatingRounds wallRounds;
tolvane::bench::AlternatingRounds cpuRounds;

// Rounds of one direct run and one host run of ten seconds' play each (stepped back to back), taking turns at going
// first. A shared machine's speed moves between runs by a third and more, in steps that often outlast a run: the
// best of each side or the sums would compare two machines, but two runs next to each other mostly see the same
// one. So the figures are the medians of the rounds' ratios. The processor time is the one judged: the clock's
// host runs also count the two hand-overs between threads (the open's answer, the last frame's), which on a busy
// machine wait for a processor for milliseconds, while a game paced at its frame rate never waits on them.
void BM_HostOverDirect(benchmark::State& state) {
    const ZentarisLibrary& lib = ZentarisLibrary::linked();
    if (!hostFramesMatchDirectOnes()) return state.SkipWithError("host frames differ from the direct calls' frames");
    // Once each, untimed: the first open loads what both then share.
    if (!directRun(lib) || !hostRun()) return state.SkipWithError("the game does not open");
    wallRounds = {};
    cpuRounds = {};
    for (auto _ : state) {
        const bool directFirst = wallRounds.oursFirst();
        const std::optional<RunTime> first = directFirst ? directRun(lib) : hostRun();
        const std::optional<RunTime> second = directFirst ? hostRun() : directRun(lib);
        const std::optional<RunTime>& direct = directFirst ? first : second;
        const std::optional<RunTime>& host = directFirst ? second : first;
        if (!direct || !host) return state.SkipWithError("the game does not open, or the host gave no frames");
        wallRounds.add(host->wallSeconds * 1000, direct->wallSeconds * 1000);
        cpuRounds.add(host->cpuSeconds * 1000, direct->cpuSeconds * 1000);
        state.SetIterationTime(host->wallSeconds);
    }
    constexpr double kMillisecondsToMicrosecondsPerFrame = 1000.0 / (kFrames + 1);
    state.counters["direct_us_per_frame"] = wallRounds.theirsMedian() * kMillisecondsToMicrosecondsPerFrame;
    state.counters["host_us_per_frame"] = wallRounds.oursMedian() * kMillisecondsToMicrosecondsPerFrame;
    state.counters["host_added_percent"] = (wallRounds.ratioMedian() - 1.0) * 100.0;
    state.counters["host_added_cpu_percent"] = (cpuRounds.ratioMedian() - 1.0) * 100.0;
}

void BM_HostPacing(benchmark::State& state) {
    double meanError = 0;
    double period = 0;
    for (auto _ : state) {
        FrameLog log;
        log.keepHashes = false;
        ZentarisCoreWorker worker(ZentarisLibrary::linked(), std::make_shared<LockedPadState>(), PacingClock::steady(),
                                  logging(log));
        const auto session = openOnWorker(worker, gameFile);
        if (!session) return state.SkipWithError("the game does not open");
        period = frameInterval(clampedFrameRate(session->info.fps));
        waitForFrames(log, kPacedFrames + 1, std::chrono::seconds(60));
        worker.stopLoop();
        std::lock_guard lock(log.mutex);
        double sum = 0;
        for (int i = 1; i <= kPacedFrames; ++i) sum += std::abs(log.times[i] - log.times[i - 1] - period);
        meanError = sum / kPacedFrames;
    }
    state.counters["period_ms"] = period * 1000;
    state.counters["mean_distance_ms"] = meanError * 1000;
}

void BM_HostAudioUnderruns(benchmark::State& state) {
    tolvane::testing::TempDir dir;
    const auto rom = tolvane::testing::assembleGbaSquareWave(dir.path());
    if (rom.empty()) return state.SkipWithError("binutils-arm-none-eabi is missing");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::uint64_t firstSecond = 0;
    std::uint64_t afterwards = 0;
    for (auto _ : state) {
        FrameLog log;
        log.keepHashes = false;
        ZentarisCoreWorker worker(ZentarisLibrary::linked(), std::make_shared<LockedPadState>(), PacingClock::steady(),
                                  logging(log));
        if (!openOnWorker(worker, rom.string())) return state.SkipWithError("mGBA does not open the program");
        if (worker.audioFacts().deviceRate == 0) return state.SkipWithError("no sound device");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        firstSecond = worker.audioFacts().underruns;
        waitForFrames(log, kPacedFrames, std::chrono::seconds(60));
        afterwards = worker.audioFacts().underruns - firstSecond;
        worker.stopLoop();
    }
    state.counters["underruns_first_second"] = static_cast<double>(firstSecond);
    state.counters["underruns_after_first_second"] = static_cast<double>(afterwards);
}

BENCHMARK(BM_HostOverDirect)->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostPacing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostAudioUnderruns)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1) gameFile = argv[argc - 1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!wallRounds.empty()) {
        std::cout << "processor time: " << cpuRounds.summary("host", "direct", "at most 1.10x", 1) << '\n'
                  << "on the clock: " << wallRounds.summary("host", "direct", "none", 1) << std::endl;
    }
    return 0;
}
