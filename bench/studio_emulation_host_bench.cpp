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
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/emulation/ZentarisCoreWorker.h"
#include "tests/app/emulation/HostPrograms.h"
#include "tests/support/FrameHash.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tolvane::app::emulation;

std::string gameFile;  // empty: the NES demo
constexpr int kFrames = 600;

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

void BM_DirectSession(benchmark::State& state) {
    const ZentarisLibrary& lib = ZentarisLibrary::linked();
    std::vector<std::int16_t> audio(16384);
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        // Timed from before the open, as the worker is, to the last frame.
        const auto start = std::chrono::steady_clock::now();
        ZentarisSession* session = openDirect(lib);
        if (session == nullptr) return state.SkipWithError("the game does not open");
        for (int frame = 0; frame <= kFrames; ++frame) directFrame(lib, session, audio, pixels);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        lib.session_close(session);
    }
    recordDirectHashes(lib);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(kFrames + 1) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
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

void BM_HostWorker(benchmark::State& state) {
    for (auto _ : state) {
        FrameLog log;
        log.keepHashes = false;
        ZentarisCoreWorker worker(ZentarisLibrary::linked(), std::make_shared<LockedPadState>(),
                                  std::make_shared<FreeRunningClock>(), logging(log));
        const auto start = std::chrono::steady_clock::now();
        if (!openOnWorker(worker, gameFile)) return state.SkipWithError("the game does not open");
        const bool complete = waitForFrames(log, kFrames, std::chrono::seconds(60));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        worker.stopLoop();
        if (!complete) return state.SkipWithError("the worker did not deliver its frames");
    }
    // The same frames as the direct calls: the host copies what the core drew, nothing else.
    FrameLog check;
    ZentarisCoreWorker worker(ZentarisLibrary::linked(), std::make_shared<LockedPadState>(),
                              std::make_shared<FreeRunningClock>(), logging(check));
    const auto first = openOnWorker(worker, gameFile);
    waitForFrames(check, kFrames, std::chrono::seconds(60));
    worker.stopLoop();
    worker.audioFacts();
    std::vector<std::uint64_t> host;
    host.push_back(tolvane::testing::frame_hash(
        {first->firstFrame.constBits(), static_cast<std::size_t>(first->firstFrame.sizeInBytes())}));
    host.insert(host.end(), check.hashes.begin(), check.hashes.end());
    const std::size_t compared = std::min(host.size(), directHashes.size());
    if (directHashes.empty() ||
        !std::equal(host.begin(), host.begin() + static_cast<long>(compared), directHashes.begin())) {
        return state.SkipWithError("host frames differ from the direct calls' frames");
    }
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(kFrames + 1) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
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
        waitForFrames(log, kFrames + 1, std::chrono::seconds(60));
        worker.stopLoop();
        std::lock_guard lock(log.mutex);
        double sum = 0;
        for (int i = 1; i <= kFrames; ++i) sum += std::abs(log.times[i] - log.times[i - 1] - period);
        meanError = sum / kFrames;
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
        waitForFrames(log, kFrames, std::chrono::seconds(60));
        afterwards = worker.audioFacts().underruns - firstSecond;
        worker.stopLoop();
    }
    state.counters["underruns_first_second"] = static_cast<double>(firstSecond);
    state.counters["underruns_after_first_second"] = static_cast<double>(afterwards);
}

BENCHMARK(BM_DirectSession)->UseManualTime()->MeasureProcessCPUTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostWorker)->UseManualTime()->MeasureProcessCPUTime()->Iterations(1)->Unit(benchmark::kMillisecond);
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
    return 0;
}
