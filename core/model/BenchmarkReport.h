#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/model/DateForm.h"

namespace tolvane::model {

// The outcome of one hardware benchmark: the input of the profile engine and an element of the benchmark
// history.
struct BenchmarkReport {
    double cpuIntegerScore = 0;                     // prime-test candidates per second, summed over all workers
    double cpuFloatGFLOPs = 0;                      // float stencil rate, single thread, 10^9 operations per second
    double memoryGBps = 0;                          // memory traffic, 10^9 bytes per second
    std::optional<double> gpuGFLOPs;                // median compute rate
    std::optional<std::vector<double>> gpuSamples;  // kept samples, fastest first
    double psi = 0;                                 // performance index, 0 to 1
    Timestamp timestamp;                            // when the report was assembled (wall clock)
    std::string machineModel;
    std::int64_t coreCount = 0;
    std::uint64_t memoryBytes = 0;

    // The application's form: absent GPU members are left out; the date in the writer's form.
    json::JsonValue toJson(DateForm dates) const;
    // Reading the application's form: the GPU members may be missing or null, every other member is required.
    static BenchmarkReport fromJson(const json::JsonValue& value, DateForm dates);
    // The core library's document: ten members in fixed order, absent GPU members as null, and the moment as
    // `timestampUnix`, seconds since 1970 with the fraction.
    json::JsonValue toLibraryJson() const;

    friend bool operator==(const BenchmarkReport&, const BenchmarkReport&) = default;
};

}  // namespace tolvane::model
