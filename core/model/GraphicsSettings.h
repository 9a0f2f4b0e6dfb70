#pragma once

#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "core/model/EngineIdentity.h"

namespace tolvane::model {

// The graphics choice of an engine configuration.
struct GraphicsSettings {
    GraphicsBackendID backend = GraphicsBackendID::recommended;
    std::optional<std::string> virtualDesktop;  // absent: no virtual desktop

    json::JsonValue toJson() const;
    static GraphicsSettings fromJson(const json::JsonValue& value);

    friend bool operator==(const GraphicsSettings&, const GraphicsSettings&) = default;
};

}  // namespace tolvane::model
