#pragma once

#include <memory>

#include "core/benchmark/BenchmarkSystem.h"

namespace tolvane::benchmark::testing {

// A machine whose passes take no real time: each pass's work advances a scripted monotonic clock by a fixed
// number of seconds, so the timing rules can be checked exactly.
struct FakeMachine {
    double now = 100.0;
    double integerSeconds = 1.0;
    double floatSeconds = 1.0;
    double memorySeconds = 1.0;
    int gpuPassCalls = 0;
    std::int64_t lastBufferBytes = 0;
    int lastWorkers = 0;
    ReadBack lastReadBack = ReadBack::none;
    std::optional<GpuResult> gpu = GpuResult{44.7, {53.7, 48.8, 44.7, 41.3}};

    BenchmarkSystem system() {
        return BenchmarkSystem{
            [this] { return now; },
            [] { return model::fromUnixSeconds(1765855680.0); },
            [] { return 8; },
            [] { return std::optional<int>(6); },
            [] { return std::uint64_t{17179869184ULL}; },
            [] { return std::string("Test Machine"); },
            [this] {
                ++gpuPassCalls;
                return gpu;
            },
            [this](int workers) {
                lastWorkers = workers;
                now += integerSeconds;
                return workers * 40000.0;
            },
            [this](ReadBack readBack) {
                lastReadBack = readBack;
                now += floatSeconds;
                return 48e6;
            },
            [this](std::int64_t bytes, ReadBack) {
                lastBufferBytes = bytes;
                now += memorySeconds;
                return 2.0 * static_cast<double>(bytes);
            },
        };
    }
};

}  // namespace tolvane::benchmark::testing
