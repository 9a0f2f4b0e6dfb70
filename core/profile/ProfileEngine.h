#pragma once

#include <cstdint>
#include <optional>

#include "core/model/BenchmarkReport.h"
#include "core/model/GameProfile.h"
#include "core/text/FixedNotation.h"

// Turns a benchmark report into the profile the optimizer writes into games' settings, with notes that explain
// every choice with the measured numbers.
namespace tolvane::profile {

using text::NotANumberSpelling;

// The limits for 120 Hz; each comparison includes equality.
struct HeadroomThresholds {
    double floatGFLOPs = 0.3;
    double memoryGBps = 20;
    double gpuGFLOPs = 120;
};
inline constexpr HeadroomThresholds kHeadroomThresholds{};

// `performanceCores`, when given, replaces the report's core count.
model::GameProfile makeProfile(const model::BenchmarkReport& report, std::optional<std::int64_t> performanceCores,
                               NotANumberSpelling spelling = NotANumberSpelling::lowerCase);

}  // namespace tolvane::profile
