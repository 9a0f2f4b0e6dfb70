/*
 * Exposes the processor and memory benchmark to C callers. The requested sizes are first weighed
 * against this machine's processors and physical memory, and the run then uses the accepted buffer
 * and worker count, not the raw arguments.
 */
#include "core/benchmark/Benchmark.h"
#include "core/benchmark/GpuSamples.h"
#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"
#include "core/host/SystemFacts.h"
#include "core/text/PlatformWording.h"

extern "C" {

char* tolvane_run_cpu_mem_benchmark_json(uint32_t buffer_mib, uint32_t passes, bool has_gpu_gflops,
                                         const char* gpu_samples_json, const char* machine_model, uint32_t threads,
                                         uint64_t memory_bytes, double gpu_gflops) {
    namespace benchmark = tolvane::benchmark;
    namespace capi = tolvane::capi;
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        const auto request =
            benchmark::acceptCpuMemoryRequest(buffer_mib, threads, tolvane::host::activeProcessorCount(),
                                              benchmark::detectedCores(), tolvane::host::physicalMemoryBytes());
        if (!request) return nullptr;
        // The memory_bytes passed on is the caller's figure, not the physical memory read for the
        // check above. Without has_gpu_gflops the GPU figure is absent, which differs from a
        // measured 0.
        const tolvane::model::BenchmarkReport report = benchmark::runCpuAndMemory(
            request->bufferBytes, passes, has_gpu_gflops ? std::optional<double>(gpu_gflops) : std::nullopt,
            benchmark::readSampleArray(capi::readText(gpu_samples_json)),
            std::string(capi::textOr(machine_model, tolvane::text::platformWordingOfFixedText("Apple Device"))),
            request->workers, memory_bytes);
        return capi::handOutJson(report.toLibraryJson());
    });
}
}
