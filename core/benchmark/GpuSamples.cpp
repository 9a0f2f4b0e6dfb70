#include "core/benchmark/GpuSamples.h"

#include <algorithm>

#include "core/benchmark/RateMeasurement.h"

namespace tolvane::benchmark {

std::optional<GpuResult> summarizeGpuSamples(std::vector<double> seconds) {
    if (seconds.size() < 3) return std::nullopt;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const double medianTime = sorted[sorted.size() / 2];

    std::vector<double> kept;
    std::copy_if(seconds.begin(), seconds.end(), std::back_inserter(kept),
                 [medianTime](double time) { return time <= 4 * medianTime; });
    std::sort(kept.begin(), kept.end());

    GpuResult result;
    for (double time : kept) result.samples.push_back(rateOf(kGpuDispatchOperations, time) / 1e9);
    result.medianGFLOPs = result.samples[result.samples.size() / 2];
    return result;
}

}  // namespace tolvane::benchmark
