// The hardware benchmark's own passes against plain baselines measured in the same run: the memory pass
// against memset and memcpy of a buffer of the same size, and the integer pass on one worker against all
// processors.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/benchmark/Workloads.h"
#include "core/memory/HugePageAllocator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kBufferBytes = 268'435'456;  // the application's 256 MiB

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Per iteration: the memory pass as the benchmark runs it (allocation and fill inside the timed run), memset of a
// fresh buffer allocated the same way (same allocation and page-fault cost), memset and memcpy of warm buffers. Rates
// in GB/s as each counts its traffic: the pass 2 x the buffer, memset the buffer, memcpy 2 x the buffer (read and
// write).
void MemoryPassAgainstMemset(benchmark::State& state) {
    const auto words = static_cast<std::size_t>(kBufferBytes / 8);
    std::vector<std::uint64_t> warm(words, 0);
    std::vector<std::uint64_t> target(words, 0);
    double pass = 0;
    double freshMemset = 0;
    double warmMemset = 0;
    double warmMemcpy = 0;
    // The benchmark rates its passes after one untimed run; the first huge-page faults of a process also pay
    // for compacting memory once, which would otherwise land on whichever figure runs first.
    tolvane::benchmark::runMemoryWorkload(kBufferBytes, tolvane::benchmark::ReadBack::none);
    for (auto _ : state) {
        auto start = Clock::now();
        tolvane::benchmark::runMemoryWorkload(kBufferBytes, tolvane::benchmark::ReadBack::none);
        pass += secondsSince(start);

        start = Clock::now();
        {
            std::unique_ptr<void, decltype(&tolvane::memory::releaseLarge)> fresh(
                tolvane::memory::allocateLarge(kBufferBytes), &tolvane::memory::releaseLarge);
            std::memset(fresh.get(), 1, kBufferBytes);
            benchmark::DoNotOptimize(fresh.get());
            benchmark::ClobberMemory();
        }
        freshMemset += secondsSince(start);

        start = Clock::now();
        std::memset(warm.data(), 1, kBufferBytes);
        benchmark::ClobberMemory();
        warmMemset += secondsSince(start);

        start = Clock::now();
        std::memcpy(target.data(), warm.data(), kBufferBytes);
        benchmark::ClobberMemory();
        warmMemcpy += secondsSince(start);
    }
    const double runs = static_cast<double>(state.iterations());
    const double passRate = 2.0 * kBufferBytes * runs / pass / 1e9;
    const double freshRate = kBufferBytes * runs / freshMemset / 1e9;
    const double memsetRate = kBufferBytes * runs / warmMemset / 1e9;
    state.counters["pass_GBps"] = passRate;
    state.counters["memset_fresh_GBps"] = freshRate;
    state.counters["memset_warm_GBps"] = memsetRate;
    state.counters["memcpy_warm_GBps"] = 2.0 * kBufferBytes * runs / warmMemcpy / 1e9;
    state.counters["pass_over_fresh_memset"] = passRate / freshRate;
    state.counters["pass_over_warm_memset"] = passRate / memsetRate;
}
BENCHMARK(MemoryPassAgainstMemset)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The integer pass on one worker and on one worker per processor; `scaling` is the N-worker rate over the
// 1-worker rate (N would be perfect scaling).
void IntegerPassScaling(benchmark::State& state) {
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    double single = 0;
    double all = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        tolvane::benchmark::runIntegerWorkload(1);
        single += secondsSince(start);
        start = Clock::now();
        tolvane::benchmark::runIntegerWorkload(processors);
        all += secondsSince(start);
    }
    const double runs = static_cast<double>(state.iterations());
    const double singleRate = 40000.0 * runs / single;
    const double allRate = 40000.0 * processors * runs / all;
    state.counters["workers"] = processors;
    state.counters["rate_1_worker"] = singleRate;
    state.counters["rate_N_workers"] = allRate;
    state.counters["one_over_N"] = singleRate / allRate;
    state.counters["scaling"] = allRate / singleRate;
}
BENCHMARK(IntegerPassScaling)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void FloatPass(benchmark::State& state) {
    for (auto _ : state) tolvane::benchmark::runFloatWorkload(tolvane::benchmark::ReadBack::none);
    state.counters["GFLOPs"] =
        benchmark::Counter(tolvane::benchmark::kFloatWorkAmount / 1e9 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(FloatPass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
