#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/benchmark/GpuSamples.h"
#include "core/benchmark/Workloads.h"
#include "core/model/DateForm.h"

namespace tolvane::benchmark {

// Everything the benchmark reads from the machine, so tests can script clocks, processor counts and the passes
// themselves. `host()` is the real machine.
struct BenchmarkSystem {
    std::function<double()> monotonicSeconds;
    std::function<model::Timestamp()> wallClock;
    std::function<int()> activeProcessorCount;
    std::function<std::optional<int>()> performanceCores;
    std::function<std::uint64_t()> physicalMemoryBytes;
    std::function<std::string()> machineModel;
    std::function<std::optional<GpuResult>()> gpuPass;
    std::function<double(int workers)> integerWorkload;
    std::function<double(ReadBack)> floatWorkload;
    std::function<double(std::int64_t bufferBytes, ReadBack)> memoryWorkload;

    static BenchmarkSystem host();
};

// The core library's worker count for a caller who leaves it open: the process's available parallelism, or 4
// when the system cannot tell.
int detectedCores();

}  // namespace tolvane::benchmark
