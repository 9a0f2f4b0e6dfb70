#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/benchmark/BenchmarkOptions.h"
#include "core/benchmark/BenchmarkSystem.h"
#include "core/model/BenchmarkReport.h"

// The hardware benchmark: integer throughput over all processors, a single-threaded float stencil, memory
// bandwidth and, for the application, a graphics compute pass. Both entry points block for the whole run.
namespace tolvane::benchmark {

// The application's benchmark. The graphics pass runs only when the processor and memory passes used less
// than three quarters of `maximumDuration`; the budget is enforced in no other way. Never fails: a failed
// graphics pass leaves the GPU figures absent.
model::BenchmarkReport runBenchmark(const BenchmarkOptions& options,
                                    const BenchmarkSystem& system = BenchmarkSystem::host());

// The core library's processor and memory benchmark. The GPU figures come from the caller; the buffer is at
// least 16 MiB, workers and iterations at least 1; `coreCount` is the worker count.
model::BenchmarkReport runCpuAndMemory(std::int64_t bufferBytes, std::int64_t iterations,
                                       std::optional<double> gpuGFLOPs, std::optional<std::vector<double>> gpuSamples,
                                       std::string machineModel, int workers, std::uint64_t memoryBytes,
                                       const BenchmarkSystem& system = BenchmarkSystem::host());

inline constexpr std::int64_t kLibraryMinimumBufferBytes = 16 * 1024 * 1024;

// The sizes a caller of the C interface asks for, as the run will use them.
struct CpuMemoryRequest {
    std::int64_t bufferBytes = 0;
    int workers = 0;
};

// The buffer in MiB raised to 16 MiB and the thread count with 0 meaning `detectedCores`. A request the machine
// cannot serve is refused rather than allowed to exhaust it: more than four threads per processor, or a buffer
// above half the physical memory (when that is known).
std::optional<CpuMemoryRequest> acceptCpuMemoryRequest(std::uint32_t bufferMiB, std::uint32_t threads, int processors,
                                                       int detectedCores, std::uint64_t physicalMemoryBytes);

}  // namespace tolvane::benchmark
