#pragma once

#include <optional>
#include <string_view>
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

// GPU samples as callers of the C interface pass them: the number elements of a JSON array, in order. Absent
// for an absent text, one that does not parse, a value that is not an array and an array without numbers.
std::optional<std::vector<double>> readSampleArray(std::optional<std::string_view> json);

}  // namespace tolvane::benchmark
