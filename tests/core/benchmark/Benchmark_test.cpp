/*
 * Checks the benchmark from its option limits to the finished report. Most report tests run
 * against a fake machine whose passes advance a scripted clock, so rates and budget limits come
 * out exactly. The rate and index arithmetic is tested apart with worked figures, and the real
 * processor and memory workloads are run once to prove that they compute what they count. The last
 * test covers the limits a request for threads and buffer size must meet.
 */
#include "core/benchmark/Benchmark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/benchmark/PerformanceIndex.h"
#include "core/benchmark/RateMeasurement.h"
#include "core/benchmark/Workloads.h"
#include "tests/core/benchmark/FakeBenchmarkSystem.h"

namespace tolvane::benchmark {
namespace {

TEST(BenchmarkOptions, ClampsOnlyInTheInitialiser) {
    struct Case {
        double duration;
        std::int64_t bytes;
        std::int64_t iterations;
        BenchmarkOptions expected;
    };
    // Duration is held to 1 to 60 seconds, the buffer to at least 256 MiB and the iterations to at
    // least 1. The last row lies within the limits, one byte above the smallest buffer, and passes
    // unchanged.
    const std::vector<Case> cases = {
        {200, 1'000'000, 0, {60, 268'435'456, 1}},
        {0.5, 268'435'456, -3, {1, 268'435'456, 1}},
        {55, 268'435'457, 3, {55, 268'435'457, 3}},
    };
    for (const Case& c : cases) {
        const BenchmarkOptions options = BenchmarkOptions::clamped(c.duration, c.bytes, c.iterations);
        EXPECT_EQ(options.maximumDuration, c.expected.maximumDuration);
        EXPECT_EQ(options.memoryBufferBytes, c.expected.memoryBufferBytes);
        EXPECT_EQ(options.iterations, c.expected.iterations);
    }
}

// Each timed run takes the next of `durations`; the work amount is 1, so each rate is 1 / duration.
double measuredWith(const std::vector<double>& durations) {
    double now = 0;
    std::size_t run = 0;
    bool warmedUp = false;
    // The work callback itself moves the clock, so each run lasts exactly its scripted time.
    // measureRate has to make one warm-up run and then as many timed runs as there are durations;
    // one more would read past the end of the vector.
    return measureRate(
        static_cast<std::int64_t>(durations.size()), [&] { return now; },
        [&] {
            if (!warmedUp) {
                warmedUp = true;
                now += 1000;  // the untimed warm-up never counts
            } else {
                now += durations[run++];
            }
            return 1.0;
        });
}

TEST(RateMeasurement, TrimmedMeanOfTheTimedRuns) {
    struct Case {
        std::vector<double> durations;
        double expectedRate;
    };
    // From three runs on, the fastest and the slowest rate are dropped. Five runs give the rates
    // 1, 2, 4, 8 and 16, so 2, 4 and 8 remain and average 14 / 3.
    const std::vector<Case> cases = {
        {{0.5}, 2.0},                                 // 1 run: itself
        {{0.5, 0.25}, 3.0},                           // 2 runs: mean of both
        {{0.5, 0.25, 0.125}, 4.0},                    // 3 runs: the middle one
        {{1.0, 0.5, 0.25, 0.125, 0.0625}, 14.0 / 3},  // 5 runs: mean of the middle three (2, 4, 8)
        {{0.0000001, 0.5}, 500'001.0},                // a run under 1 us counts as 1 us: (1e6 + 2) / 2
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(measuredWith(c.durations), c.expectedRate) << c.durations.size();
    // Zero seconds count as one microsecond, 3 / 0.000001, so no rate is infinite; no runs at all
    // give 0.
    EXPECT_EQ(rateOf(3, 0), 3'000'000);
    EXPECT_EQ(trimmedMean({}), 0);
}

TEST(Benchmark, GraphicsPassRunsOnlyWithinThreeQuartersOfTheBudget) {
    struct Case {
        double secondsPerPassRun;  // each of the three passes runs twice (warm-up and one iteration)
        bool gpuRuns;
    };
    // 55 s budget: the passes must leave the elapsed time strictly below 41.25 s.
    for (const Case& c : std::vector<Case>{{41.25 / 6, false}, {41.0 / 6, true}, {50.0 / 6, false}}) {
        testing::FakeMachine machine;
        // 41.25 / 6 is 6.875, which a double holds exactly, so the first case lands on the limit
        // itself without rounding and proves that the comparison is strict.
        machine.integerSeconds = machine.floatSeconds = machine.memorySeconds = c.secondsPerPassRun;
        const model::BenchmarkReport report = runBenchmark(BenchmarkOptions::clamped(55, 0, 1), machine.system());
        EXPECT_EQ(machine.gpuPassCalls, c.gpuRuns ? 1 : 0) << c.secondsPerPassRun;
        EXPECT_EQ(report.gpuGFLOPs.has_value(), c.gpuRuns);
        EXPECT_EQ(report.gpuSamples.has_value(), c.gpuRuns);
        const json::JsonValue document = report.toJson(model::DateForm::iso8601);
        // Without a graphics result this form leaves both members out, whereas toLibraryJson
        // writes them as null.
        EXPECT_EQ(document.get("gpuGFLOPs") != nullptr, c.gpuRuns);
        EXPECT_EQ(document.get("gpuSamples") != nullptr, c.gpuRuns);
    }
}

TEST(Benchmark, ApplicationReportFromTheMachine) {
    testing::FakeMachine machine;
    machine.integerSeconds = 0.5;
    machine.floatSeconds = 40.0;
    machine.memorySeconds = 0.25;
    // Asking for 0 bytes gives the smallest buffer, 268,435,456 bytes. Each pass runs four times,
    // the warm-up and three iterations.
    const model::BenchmarkReport report = runBenchmark(BenchmarkOptions::clamped(60, 0, 3), machine.system());
    EXPECT_EQ(machine.lastWorkers, 8);
    EXPECT_EQ(machine.lastBufferBytes, 268'435'456);
    EXPECT_EQ(machine.lastReadBack, ReadBack::none);
    EXPECT_DOUBLE_EQ(report.cpuIntegerScore, 8 * 40000 / 0.5);
    EXPECT_DOUBLE_EQ(report.cpuFloatGFLOPs, 48e6 / 40.0 / 1e9);
    EXPECT_DOUBLE_EQ(report.memoryGBps, 2.0 * 268'435'456 / 0.25 / 1e9);
    EXPECT_EQ(machine.gpuPassCalls, 0);  // 4 x 40 s of float work exhausts the 60 s budget
    // The 6 performance cores are reported, although the 8 active processors set the number of
    // workers.
    EXPECT_EQ(report.coreCount, 6);
    EXPECT_EQ(report.memoryBytes, 17179869184ULL);
    EXPECT_EQ(report.machineModel, "Test Machine");
    EXPECT_EQ(report.timestamp, model::fromUnixSeconds(1765855680.0));
    // The float rate counts in full at 2 GFLOPs and the memory rate at 100 GB/s. The missing
    // graphics part adds nothing, but the sum is still divided by 3.
    EXPECT_DOUBLE_EQ(report.psi, (report.cpuFloatGFLOPs * 0.5 + report.memoryGBps / 100) / 3);
}

TEST(Benchmark, CoreCountFallsBackToTheWorkers) {
    testing::FakeMachine machine;
    // The callbacks hold a pointer to machine, so it must outlive system.
    BenchmarkSystem system = machine.system();
    system.performanceCores = [] { return std::optional<int>(0); };
    system.activeProcessorCount = [] { return 0; };
    const model::BenchmarkReport report = runBenchmark(BenchmarkOptions::clamped(60, 0, 1), system);
    // Zero active processors still give one worker, and zero performance cores count as unknown,
    // so the core count is taken from the workers.
    EXPECT_EQ(machine.lastWorkers, 1);
    EXPECT_EQ(report.coreCount, 1);
    EXPECT_EQ(report.gpuGFLOPs, 44.7);
}

TEST(Benchmark, CoreLibraryVariantTakesItsFiguresFromTheCaller) {
    testing::FakeMachine machine;
    // The core count, memory size and model come from the arguments, not from the fake machine's 6
    // cores and 16 GiB. A 1 MiB buffer is raised to 16 MiB, and 2 x 16 MiB in one second gives the
    // memory rate below.
    const model::BenchmarkReport report =
        runCpuAndMemory(1024 * 1024, 0, std::nullopt, std::nullopt, "Apple Device", 0, 42, machine.system());
    EXPECT_EQ(machine.lastBufferBytes, 16 * 1024 * 1024);
    EXPECT_DOUBLE_EQ(report.memoryGBps, 33'554'432 / 1.0 / 1e9);
    EXPECT_EQ(machine.lastWorkers, 1);
    EXPECT_EQ(report.coreCount, 1);
    EXPECT_EQ(machine.lastReadBack, ReadBack::results);
    EXPECT_EQ(machine.gpuPassCalls, 0);
    EXPECT_EQ(report.memoryBytes, 42u);
    EXPECT_EQ(report.machineModel, "Apple Device");
    // Without a graphics figure two parts remain, each at most 1, out of three.
    EXPECT_LE(report.psi, 2.0 / 3);
    const std::string document = report.toLibraryJson().to_json_string();
    EXPECT_NE(document.find(R"("gpuGFLOPs":null,"gpuSamples":null)"), std::string::npos);
    EXPECT_NE(document.find(R"("timestampUnix":1765855680,)"), std::string::npos);
}

TEST(PerformanceIndex, Examples) {
    struct Case {
        double floatGFLOPs;
        double memoryGBps;
        std::optional<double> gpu;
        PartClamp clamp;
        double psi;
    };
    // The parts are float / 2, memory / 100 and graphics / 400. A graphics figure of -50 gives
    // -0.125: capAbove keeps it and lowers the sum, while intoUnitRange makes it 0. The last row
    // shows that a negative total ends at 0 even with capAbove.
    const std::vector<Case> cases = {
        {1.2, 60, 200.0, PartClamp::capAbove, (0.6 + 0.6 + 0.5) / 3},
        {3.0, 150, 500.0, PartClamp::capAbove, 1.0},
        {1.2, 60, std::nullopt, PartClamp::capAbove, 0.4},
        {1.2, 60, std::nullopt, PartClamp::intoUnitRange, 0.4},
        {2.0, 100, -50.0, PartClamp::intoUnitRange, 2.0 / 3},
        {2.0, 100, -50.0, PartClamp::capAbove, (2 - 0.125) / 3},
        {-10, -10, std::nullopt, PartClamp::capAbove, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(computePsi(c.floatGFLOPs, c.memoryGBps, c.gpu, c.clamp), c.psi, 1e-12)
            << c.floatGFLOPs << " " << c.memoryGBps;
    }
}

TEST(Workloads, AmountsAndWhatTheWorkComputed) {
    // 4,203 primes lie in 2..40,001; the accumulator's low 15 bits differ per task.
    EXPECT_EQ(integerTask(0), 11'242u);
    EXPECT_EQ(integerTask(1), 30'195u);
    EXPECT_EQ(integerTask(2), 30'189u);
    std::uint64_t integers = 0;
    // Each task counts 40,000 operations, and the results of the three tasks are summed.
    EXPECT_EQ(runIntegerWorkload(3, &integers), 120'000);
    EXPECT_EQ(integers, 11'242u + 30'195u + 30'189u);

    // Twelve sweeps raise the 1,000,000 values of 1.0001 to about 2.8 each.
    double floats = 0;
    EXPECT_EQ(runFloatWorkload(ReadBack::results, &floats), 48'000'000);
    EXPECT_NEAR(floats, 2'808'821.3030908033, 1e-3);
    // The same sum comes back for both ReadBack values, and the output is overwritten, not added
    // to.
    EXPECT_EQ(runFloatWorkload(ReadBack::none, &floats), 48'000'000);
    EXPECT_NEAR(floats, 2'808'821.3030908033, 1e-3);

    // 512 words of 1, plus 0..255 twice.
    std::uint64_t words = 0;
    // 4096 bytes are 512 words of eight bytes. The amount returned is twice the buffer, as the
    // bytes are counted once for writing and once for reading.
    EXPECT_EQ(runMemoryWorkload(4096, ReadBack::none, &words), 8192);
    EXPECT_EQ(words, 512u + 2u * 32'640u);
    // Seven bytes hold no whole word, so the sum is 0 while the amount is still 2 x 7.
    EXPECT_EQ(runMemoryWorkload(7, ReadBack::results, &words), 14);  // too small to allocate, still counted
    EXPECT_EQ(words, 0u);
}

}  // namespace
}  // namespace tolvane::benchmark

namespace tolvane::benchmark {
namespace {

TEST(CpuMemoryRequest, CapsThreadsAndBufferToTheMachine) {
    struct Case {
        std::uint32_t bufferMiB;
        std::uint32_t threads;
        std::optional<std::pair<std::int64_t, int>> accepted;  // buffer bytes, workers
    };
    constexpr std::uint64_t kEightGiB = 8ULL << 30;  // 4 processors, 8 GiB, 3 threads detected
    // A buffer below 16 MiB is raised to 16 MiB, and 0 threads means the 3 detected. On this
    // machine 16 threads and 4096 MiB, half its memory, are the most accepted. One more is
    // refused, not lowered, and the largest 32-bit values must not wrap round into the accepted
    // range.
    const std::vector<Case> cases = {
        {0, 0, std::pair<std::int64_t, int>{16 << 20, 3}},
        {1, 16, std::pair<std::int64_t, int>{16 << 20, 16}},
        {4096, 1, std::pair<std::int64_t, int>{4096LL << 20, 1}},
        {0, 17, std::nullopt},
        {4097, 1, std::nullopt},
        {UINT32_MAX, 1, std::nullopt},
        {16, UINT32_MAX, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto request = acceptCpuMemoryRequest(c.bufferMiB, c.threads, 4, 3, kEightGiB);
        ASSERT_EQ(request.has_value(), c.accepted.has_value()) << c.bufferMiB << " " << c.threads;
        if (request) {
            EXPECT_EQ(request->bufferBytes, c.accepted->first);
            EXPECT_EQ(request->workers, c.accepted->second);
        }
    }
    // Unknown physical memory caps nothing but the threads.
    EXPECT_TRUE(acceptCpuMemoryRequest(UINT32_MAX, 1, 4, 3, 0));
}

}  // namespace
}  // namespace tolvane::benchmark
