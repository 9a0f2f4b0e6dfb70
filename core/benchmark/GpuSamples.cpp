/*
 * Turns the seconds of timed GPU dispatches into GFLOP/s figures, and reads sample numbers from
 * JSON text.
 */
#include "core/benchmark/GpuSamples.h"

#include <algorithm>

#include "core/benchmark/RateMeasurement.h"
#include "core/json/JsonReader.h"

namespace tolvane::benchmark {

std::optional<GpuResult> summarizeGpuSamples(std::vector<double> seconds) {
    if (seconds.size() < 3) return std::nullopt;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const double medianTime = sorted[sorted.size() / 2];

    std::vector<double> kept;
    // Times of 1.0, 1.1, 1.2, 1.3 and 9 ms have a median of 1.2, so 9 ms exceeds the limit of 4.8
    // and is dropped.
    std::copy_if(seconds.begin(), seconds.end(), std::back_inserter(kept),
                 [medianTime](double time) { return time <= 4 * medianTime; });
    std::sort(kept.begin(), kept.end());

    GpuResult result;
    for (double time : kept) result.samples.push_back(rateOf(kGpuDispatchOperations, time) / 1e9);
    // Ascending times gave descending rates. With four left, index 2 is the 1.2 ms run, about 447
    // GFLOP/s. For non-negative times `kept` is not empty, as the median passes its own limit.
    result.medianGFLOPs = result.samples[result.samples.size() / 2];
    return result;
}

std::optional<std::vector<double>> readSampleArray(std::optional<std::string_view> json) {
    if (!json) return std::nullopt;
    const auto document = json::try_parse_json(*json);
    const json::JsonValue::Array* elements = document ? document->as_array() : nullptr;
    if (elements == nullptr) return std::nullopt;
    std::vector<double> samples;
    for (const json::JsonValue& element : *elements) {
        if (const auto number = element.as_number()) samples.push_back(*number);
    }
    if (samples.empty()) return std::nullopt;
    return samples;
}

}  // namespace tolvane::benchmark
