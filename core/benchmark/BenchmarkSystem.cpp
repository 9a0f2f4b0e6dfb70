/*
 * Binds each function the benchmark calls to the real clocks, host probes and workloads. Nothing
 * is measured while the table is built; the work happens when a member is called.
 */
#include "core/benchmark/BenchmarkSystem.h"

#include <chrono>

#include "core/benchmark/EglCompute.h"
#include "core/host/HostProbe.h"
#include "core/host/SystemFacts.h"

namespace tolvane::benchmark {

BenchmarkSystem BenchmarkSystem::host() {
    const auto monotonic = [] {
        // The steady clock never runs backwards, so changes to the system time cannot distort
        // measured intervals; only differences between readings have meaning.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    return BenchmarkSystem{
        monotonic,
        [] { return std::chrono::system_clock::now(); },
        host::activeProcessorCount,
        [] { return host::performanceCoreCount("/"); },
        host::physicalMemoryBytes,
        [] { return host::machineModel(host::HostProbeSources::system()); },
        [monotonic]() -> std::optional<GpuResult> {
            // The clock is captured by value because this function outlives host(). An absent
            // result is passed on, so a machine without a suitable device simply has no GPU
            // figures.
            auto seconds = timeComputeDispatches(RendererPolicy::hardwareOnly, monotonic);
            if (!seconds) return std::nullopt;
            return summarizeGpuSamples(std::move(*seconds));
        },
        [](int workers) { return runIntegerWorkload(workers); },
        [](ReadBack readBack) { return runFloatWorkload(readBack); },
        [](std::int64_t bufferBytes, ReadBack readBack) { return runMemoryWorkload(bufferBytes, readBack); },
    };
}

int detectedCores() { return host::availableParallelism().value_or(4); }

}  // namespace tolvane::benchmark
