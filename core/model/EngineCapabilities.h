#pragma once

#include <vector>

#include "core/json/JsonValue.h"
#include "core/model/EngineIdentity.h"
#include "core/model/EngineReadiness.h"

namespace tolvane::model {

// What one engine offers on this machine.
struct EngineCapabilities {
    EngineID id = EngineID::wine;
    EngineReadiness readiness = EngineReadiness::ready();
    bool requiresRosetta = false;
    bool requiresHypervisor = false;
    std::vector<GraphicsBackendID> graphicsBackends;  // in the order the builder lists them
    bool hasD3DMetal = false;

    bool canRun() const { return readiness.isReady(); }

    json::JsonValue toJson() const;
    static EngineCapabilities fromJson(const json::JsonValue& value);

    friend bool operator==(const EngineCapabilities&, const EngineCapabilities&) = default;
};

}  // namespace tolvane::model
