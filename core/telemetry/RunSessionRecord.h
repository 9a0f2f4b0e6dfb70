#pragma once

#include <cstdint>
#include <string>

#include "core/json/JsonValue.h"
#include "core/model/DateForm.h"
#include "core/model/Uuid.h"
#include "core/telemetry/TelemetrySummary.h"

namespace tolvane::telemetry {

// One archived run of the run history. In a list, a record is identified by its id.
struct RunSessionRecord {
    model::Uuid id;
    std::uint32_t appID = 0;
    std::string gameName;
    std::string engineName;
    std::string profileSummary;  // one line describing the settings the run used
    TelemetrySummary summary;

    friend bool operator==(const RunSessionRecord&, const RunSessionRecord&) = default;

    // Every field under its own name, the summary nested with its date as "recordedAt" in the file's date form.
    json::JsonValue toJson(model::DateForm dates) const;
    // Throws model::DecodeError when a member is missing or has the wrong type: the record fails as a whole.
    static RunSessionRecord fromJson(const json::JsonValue& value, model::DateForm dates);
};

}  // namespace tolvane::telemetry
