/*
 * Forces benchmark settings into their permitted ranges: a request for 90 s, 1 MiB and 0
 * iterations becomes 60 s, 256 MiB and 1 iteration.
 */
#include "core/benchmark/BenchmarkOptions.h"

#include <algorithm>

namespace tolvane::benchmark {

BenchmarkOptions BenchmarkOptions::clamped(double maximumDuration, std::int64_t memoryBufferBytes,
                                           std::int64_t iterations) {
    return BenchmarkOptions{std::clamp(maximumDuration, 1.0, 60.0), std::max(memoryBufferBytes, kMinimumBufferBytes),
                            std::max<std::int64_t>(iterations, 1)};
}

}  // namespace tolvane::benchmark
