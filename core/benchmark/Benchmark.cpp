/*
 * Runs the integer, float and memory passes in that order, scales their rates and combines them
 * into a report with an overall index. Both entry points share the pass runner but differ in how
 * they treat their input: one takes its options as given and may add a graphics pass, the other
 * raises its arguments to minimums and copies in GPU figures from the caller. Clocks, machine
 * facts and workloads all come through the BenchmarkSystem passed in. A separate check turns a
 * requested buffer and thread count into sizes the machine can bear.
 */
#include "core/benchmark/Benchmark.h"

#include <algorithm>

#include "core/benchmark/PerformanceIndex.h"
#include "core/benchmark/RateMeasurement.h"

namespace tolvane::benchmark {
namespace {

struct PassRates {
    double integer = 0;
    double floating = 0;
    double memory = 0;
};

// Only the integer pass receives the worker count. The rates come back unscaled; the callers
// divide the float and memory rates by 1e9 for the report.
PassRates measurePasses(const BenchmarkSystem& system, int workers, std::int64_t bufferBytes, std::int64_t iterations,
                        ReadBack readBack) {
    PassRates rates;
    rates.integer = measureRate(iterations, system.monotonicSeconds, [&] { return system.integerWorkload(workers); });
    rates.floating = measureRate(iterations, system.monotonicSeconds, [&] { return system.floatWorkload(readBack); });
    rates.memory =
        measureRate(iterations, system.monotonicSeconds, [&] { return system.memoryWorkload(bufferBytes, readBack); });
    return rates;
}

}  // namespace

model::BenchmarkReport runBenchmark(const BenchmarkOptions& options, const BenchmarkSystem& system) {
    const double start = system.monotonicSeconds();
    const int workers = std::max(system.activeProcessorCount(), 1);
    const PassRates rates =
        measurePasses(system, workers, options.memoryBufferBytes, options.iterations, ReadBack::none);

    std::optional<GpuResult> gpu;
    // With a limit of 60 s, the graphics pass starts only if less than 45 s have gone by. A pass
    // already under way is never cut short.
    if (options.maximumDuration * 0.75 > system.monotonicSeconds() - start) gpu = system.gpuPass();

    model::BenchmarkReport report;
    report.machineModel = system.machineModel();
    const std::optional<int> performanceCores = system.performanceCores();
    // An unknown or non-positive performance core count falls back to the worker count, so the
    // report never shows fewer than one core.
    report.coreCount = performanceCores && *performanceCores > 0 ? *performanceCores : workers;
    report.memoryBytes = system.physicalMemoryBytes();
    report.timestamp = system.wallClock();
    report.cpuIntegerScore = rates.integer;
    report.cpuFloatGFLOPs = rates.floating / 1e9;
    report.memoryGBps = rates.memory / 1e9;
    if (gpu) {
        report.gpuGFLOPs = gpu->medianGFLOPs;
        report.gpuSamples = std::move(gpu->samples);
    }
    // An absent GPU figure is passed on as absent, not as zero.
    report.psi = computePsi(report.cpuFloatGFLOPs, report.memoryGBps, report.gpuGFLOPs, PartClamp::capAbove);
    return report;
}

model::BenchmarkReport runCpuAndMemory(std::int64_t bufferBytes, std::int64_t iterations,
                                       std::optional<double> gpuGFLOPs, std::optional<std::vector<double>> gpuSamples,
                                       std::string machineModel, int workers, std::uint64_t memoryBytes,
                                       const BenchmarkSystem& system) {
    // These minimums must be applied before the passes run, since the workloads and the reported
    // core count use the adjusted values.
    workers = std::max(workers, 1);
    iterations = std::max<std::int64_t>(iterations, 1);
    bufferBytes = std::max(bufferBytes, kLibraryMinimumBufferBytes);
    const PassRates rates = measurePasses(system, workers, bufferBytes, iterations, ReadBack::results);

    model::BenchmarkReport report;
    report.cpuIntegerScore = rates.integer;
    report.cpuFloatGFLOPs = rates.floating / 1e9;
    report.memoryGBps = rates.memory / 1e9;
    report.gpuGFLOPs = gpuGFLOPs;
    report.gpuSamples = std::move(gpuSamples);
    report.psi = computePsi(report.cpuFloatGFLOPs, report.memoryGBps, gpuGFLOPs, PartClamp::intoUnitRange);
    report.timestamp = system.wallClock();
    report.machineModel = std::move(machineModel);
    report.coreCount = workers;
    report.memoryBytes = memoryBytes;
    return report;
}

std::optional<CpuMemoryRequest> acceptCpuMemoryRequest(std::uint32_t bufferMiB, std::uint32_t threads, int processors,
                                                       int detectedCores, std::uint64_t physicalMemoryBytes) {
    const std::uint64_t workers = threads == 0 ? static_cast<std::uint64_t>(std::max(detectedCores, 1)) : threads;
    // The limit also covers a detected count: with 8 processors, 32 workers pass and 33 are
    // refused.
    if (workers > 4 * static_cast<std::uint64_t>(std::max(processors, 1))) return std::nullopt;
    // Widened to 64 bits before the shift, so even the largest 32-bit MiB count does not overflow.
    const std::uint64_t bufferBytes = std::max<std::uint64_t>(bufferMiB, 16) << 20;
    // With 16 GiB of memory, 8192 MiB is accepted and 8193 MiB refused. A size of 0 means unknown
    // and skips the test.
    if (physicalMemoryBytes > 0 && bufferBytes > physicalMemoryBytes / 2) return std::nullopt;
    return CpuMemoryRequest{static_cast<std::int64_t>(bufferBytes), static_cast<int>(workers)};
}

}  // namespace tolvane::benchmark
