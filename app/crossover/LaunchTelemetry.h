#pragma once

#include <filesystem>
#include <optional>

#include "core/telemetry/RunMeasurement.h"
#include "core/telemetry/TelemetrySummary.h"

// The frame-rate figures of the last run, read back from the launch log that Wine's output went into.
namespace tolvane::app::CrossOverEngine {

// The HUD statistics of a log (the launch log when none is given), dated with the file's modification time
// (now when that cannot be read). Absent when the file cannot be read, is not UTF-8 or holds no usable HUD
// lines.
std::optional<telemetry::TelemetrySummary> lastRunTelemetry(const std::optional<std::filesystem::path>& log = {});

// The headline figures of the same summary.
std::optional<telemetry::RunMeasurement> lastRunMeasurement(const std::optional<std::filesystem::path>& log = {});

}  // namespace tolvane::app::CrossOverEngine
