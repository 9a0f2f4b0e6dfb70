#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/json/JsonValue.h"
#include "core/model/DateForm.h"

namespace tolvane::telemetry {

// The two headline figures of a run.
struct RunMeasurement {
    double averageFPS = 0;
    double low1FPS = 0;
    std::int64_t frames = 0;  // frame times that entered the statistics
    double recordedAtUnix = 0;

    // {"averageFPS", "low1FPS", "frames", "recordedAt"}, the date in the document's date form.
    json::JsonValue toJson(model::DateForm dates) const;
    // Throws model::DecodeError when a member is missing or has the wrong type.
    static RunMeasurement fromJson(const json::JsonValue& value, model::DateForm dates);

    friend bool operator==(const RunMeasurement&, const RunMeasurement&) = default;
};

// The measurement of the launch log's HUD lines (first marker of a line, lines broken at every Unicode line
// break), or absent when the log holds too few usable frame times.
std::optional<RunMeasurement> measureHUDLog(std::string_view log, double recordedAtUnix);

// The measurement of a launch log file, stamped with its modification time (the current time when that cannot
// be read). Absent when the file cannot be read or is not UTF-8.
std::optional<RunMeasurement> measureHUDLogFile(const std::filesystem::path& path);

}  // namespace tolvane::telemetry
