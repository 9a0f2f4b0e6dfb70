/*
 * Scores three benchmark rates as one figure by averaging capped parts.
 */
#include "core/benchmark/PerformanceIndex.h"

#include <algorithm>

namespace tolvane::benchmark {

double computePsi(double floatGFLOPs, double memoryGBps, std::optional<double> gpuGFLOPs, PartClamp clamp) {
    const auto part = [clamp](double value) {
        return clamp == PartClamp::intoUnitRange ? std::clamp(value, 0.0, 1.0) : std::min(value, 1.0);
    };
    // 1.2 GFLOP/s, 50 GB/s and 100 GPU GFLOP/s give (0.6 + 0.5 + 0.25) / 3 = 0.45; without a GPU
    // figure the divisor stays 3.
    const double sum = part(floatGFLOPs * 0.5) + part(memoryGBps / 100) + (gpuGFLOPs ? part(*gpuGFLOPs / 400) : 0.0);
    return std::clamp(sum / 3, 0.0, 1.0);
}

}  // namespace tolvane::benchmark
