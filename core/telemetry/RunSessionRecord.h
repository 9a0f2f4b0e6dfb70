#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "core/telemetry/TelemetrySummary.h"

namespace tolvane::telemetry {

// One archived run of the run history. In a list, a record is identified by its id.
struct RunSessionRecord {
    std::string id;  // UUID text, 36 characters, upper-case hexadecimal digits
    std::uint32_t appID = 0;
    std::string gameName;
    std::string engineName;
    std::string profileSummary;  // one line describing the settings the run used
    TelemetrySummary summary;

    friend bool operator==(const RunSessionRecord&, const RunSessionRecord&) = default;
};

// The form of the run history file: every field under its own name, the summary nested with its date as
// "recordedAt", in seconds since 2001-01-01 UTC (the history file's date form).
json::JsonValue toHistoryJson(const RunSessionRecord& record);

// Reads one record of the history file; absent, as a whole, when a member is missing or has the wrong type.
// A lower-case UUID is accepted and kept upper-case.
std::optional<RunSessionRecord> runSessionRecordFromHistoryJson(const json::JsonValue& value);

// Seconds from 1970-01-01 to 2001-01-01 UTC.
inline constexpr double kHistoryDateOffsetSeconds = 978307200.0;

}  // namespace tolvane::telemetry
