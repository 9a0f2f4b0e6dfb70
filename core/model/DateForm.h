#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace tolvane::model {

using Timestamp = std::chrono::system_clock::time_point;

// How a document writes a point in time. The date form belongs to the writer of each document: the store's
// files count seconds since 2001-01-01 UTC, the headless benchmark writes ISO 8601 text.
enum class DateForm {
    iso8601,                    // "2026-12-16T03:28:00Z", whole seconds, UTC
    secondsSinceReferenceDate,  // number of seconds since 2001-01-01T00:00:00Z
    secondsSince1970,           // number of seconds since the Unix epoch
};

json::JsonValue dateToJson(Timestamp moment, DateForm form);
// Throws DecodeError for a value that is not a date in the given form.
Timestamp dateFromJson(const json::JsonValue& value, DateForm form);

std::string iso8601Text(Timestamp moment);
// Accepts "YYYY-MM-DDTHH:MM:SS" with optional fraction, then "Z" or a "+HH:MM"/"-HH:MM" offset.
std::optional<Timestamp> parseIso8601(std::string_view text);

// Seconds since the Unix epoch, with the fraction of the second.
double unixSeconds(Timestamp moment);
Timestamp fromUnixSeconds(double seconds);

}  // namespace tolvane::model
