#pragma once

#include <optional>
#include <string_view>

#include "core/json/JsonValue.h"

namespace tolvane::model {

// The stream a log line came from; the text value is the case name. `stdout` and `stderr` are macros of the C
// library, so those two cases carry a trailing underscore in code.
enum class LogChannel { stdout_, stderr_, guestConsole, supervisor };

std::string_view textForm(LogChannel channel);
// Exact, case-sensitive.
std::optional<LogChannel> logChannelFromText(std::string_view text);
json::JsonValue toJson(LogChannel channel);
LogChannel logChannelFromJson(const json::JsonValue& value);

}  // namespace tolvane::model
