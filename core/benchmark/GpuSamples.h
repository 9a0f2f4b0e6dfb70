#pragma once

#include <optional>
#include <vector>

namespace tolvane::benchmark {

// 1,048,576 threads x 256 fused multiply-adds x 2 operations per dispatch.
inline constexpr double kGpuDispatchOperations = 536'870'912;

struct GpuResult {
    double medianGFLOPs = 0;
    std::vector<double> samples;  // GFLOP/s, fastest first
};

// From the seconds of the timed dispatches: nothing with fewer than 3; otherwise the samples no slower than four
// times the median time, as GFLOP/s in descending order, and the middle one of them (the lower middle for an
// even count).
std::optional<GpuResult> summarizeGpuSamples(std::vector<double> seconds);

}  // namespace tolvane::benchmark
