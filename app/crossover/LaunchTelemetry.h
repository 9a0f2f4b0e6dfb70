#pragma once

#include <filesystem>
#include <optional>

#include "core/telemetry/RunMeasurement.h"
#include "core/telemetry/TelemetrySummary.h"

// The frame-rate figures of the last run, read back from the launch log that Wine's output went into.
namespace tolvane::app::CrossOverEngine {

// The HUD statistics of a log (the launch log when none is given), dated with the file's modification time
// (now when that cannot be read). When the log holds no usable HUD lines, the statistics of MangoHud's newest
// frame log in `frameLogFolder` (the support folder's frame logs when none is given) written since the log was
// made, dated with that file's modification time (a launch log that is not UTF-8 still dates the run). Absent
// when there is no launch log, or neither source has enough frames.
std::optional<telemetry::TelemetrySummary> lastRunTelemetry(
    const std::optional<std::filesystem::path>& log = {},
    const std::optional<std::filesystem::path>& frameLogFolder = {});

// The folder the HUD switches send MangoHud's frame logs to, made when missing: MangoHud makes no folder, and
// writes no frame log into one that is not there.
std::filesystem::path frameLogFolderMade();

// The headline figures of the same summary.
std::optional<telemetry::RunMeasurement> lastRunMeasurement(const std::optional<std::filesystem::path>& log = {});

}  // namespace tolvane::app::CrossOverEngine
