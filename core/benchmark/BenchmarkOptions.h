#pragma once

#include <cstdint>

namespace tolvane::benchmark {

// What a caller asks of one benchmark run. `clamped` applies the limits; assigning a field afterwards keeps the
// value as it is.
struct BenchmarkOptions {
    double maximumDuration = 0;          // seconds; only decides whether the graphics pass runs
    std::int64_t memoryBufferBytes = 0;  // size of the memory pass's buffer
    std::int64_t iterations = 0;         // timed repetitions of each processor and memory pass

    static constexpr std::int64_t kMinimumBufferBytes = 268'435'456;  // 256 MiB

    // Duration into 1 to 60 s, buffer at least 256 MiB, at least one iteration.
    static BenchmarkOptions clamped(double maximumDuration, std::int64_t memoryBufferBytes, std::int64_t iterations);
};

}  // namespace tolvane::benchmark
