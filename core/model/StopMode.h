#pragma once

#include <cstdint>
#include <variant>

#include "core/json/JsonValue.h"

namespace tolvane::model {

// How a caller asks an engine to stop a run.
struct StopMode {
    struct Graceful {
        std::int64_t timeoutSeconds = 0;  // the time the run gets to end by itself
        friend bool operator==(const Graceful&, const Graceful&) = default;
    };
    struct Force {
        friend bool operator==(const Force&, const Force&) = default;
    };

    std::variant<Graceful, Force> value;

    json::JsonValue toJson() const;
    static StopMode fromJson(const json::JsonValue& value);
    friend bool operator==(const StopMode&, const StopMode&) = default;
};

}  // namespace tolvane::model
