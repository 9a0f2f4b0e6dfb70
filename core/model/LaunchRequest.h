#pragma once

#include <map>
#include <string>

#include "core/json/JsonValue.h"
#include "core/model/EngineProfile.h"
#include "core/model/EngineTarget.h"
#include "core/model/Uuid.h"

namespace tolvane::model {

// One request to launch a target with an engine configuration.
struct LaunchRequest {
    Uuid id;
    EngineTarget target;
    EngineProfile profile;
    // Variables added to the launched program's environment, name to value; order plays no part.
    std::map<std::string, std::string> environment;

    json::JsonValue toJson() const;
    static LaunchRequest fromJson(const json::JsonValue& value);
    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

}  // namespace tolvane::model
