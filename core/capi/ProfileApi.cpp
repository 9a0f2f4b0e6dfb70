/*
 * Builds a game profile from benchmark figures the caller already holds, and suggests a change
 * from a measured frame rate. The two calls are independent: the first fills a report without
 * running a benchmark, the second starts from an assumed profile.
 */
#include "core/benchmark/GpuSamples.h"
#include "core/benchmark/PerformanceIndex.h"
#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"
#include "core/profile/AutoTune.h"
#include "core/profile/ProfileEngine.h"

namespace {

namespace benchmark = tolvane::benchmark;
namespace capi = tolvane::capi;
namespace profile = tolvane::profile;

}  // namespace

extern "C" {

char* tolvane_make_profile_json(bool has_gpu_gflops, const char* gpu_samples_json, uint32_t core_count,
                                uint64_t memory_bytes, double cpu_float_gflops, double memory_gbps, double gpu_gflops) {
    return capi::guarded<char*>(nullptr, [&] {
        tolvane::model::BenchmarkReport report;
        report.cpuFloatGFLOPs = cpu_float_gflops;
        report.memoryGBps = memory_gbps;
        if (has_gpu_gflops) report.gpuGFLOPs = gpu_gflops;
        report.gpuSamples = benchmark::readSampleArray(capi::readText(gpu_samples_json));
        // Reads report.gpuGFLOPs, so the flag must have been applied before this line; without the
        // flag the field keeps its default and the caller's number has no effect.
        report.psi =
            benchmark::computePsi(cpu_float_gflops, memory_gbps, report.gpuGFLOPs, benchmark::PartClamp::intoUnitRange);
        report.coreCount = core_count;
        report.memoryBytes = memory_bytes;
        return capi::handOutJson(
            profile::makeProfile(report, std::nullopt, profile::NotANumberSpelling::capitalised).toJson());
    });
}

char* tolvane_auto_tune_json(const char* resolution, const char* quality_tier, double measured_fps) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        // The C function takes no upscale mode, so that part of the assumed profile is fixed.
        const tolvane::model::GameProfile assumed = profile::assumedProfileWith(
            capi::textOr(resolution, "2560x1440"), "FSR 2 Quality", capi::textOr(quality_tier, "High"));
        const auto suggestion = profile::suggestion(measured_fps, assumed, profile::ShortfallTest::notOutside);
        // A rate that needs no change gives null, and so does a failure inside the body.
        if (!suggestion) return nullptr;
        return capi::handOutJson(suggestion->toJson());
    });
}
}
