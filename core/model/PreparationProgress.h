#pragma once

#include <optional>
#include <string>

#include "core/json/JsonValue.h"

namespace tolvane::model {

// One step reported while an engine prepares a profile.
struct PreparationProgress {
    std::string message;
    std::optional<double> fraction;  // absent: no measurable progress for this step

    json::JsonValue toJson() const;
    static PreparationProgress fromJson(const json::JsonValue& value);
    friend bool operator==(const PreparationProgress&, const PreparationProgress&) = default;
};

}  // namespace tolvane::model
