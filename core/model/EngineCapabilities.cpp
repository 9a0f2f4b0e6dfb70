/*
 * Writes an engine's capabilities as a JSON object and reads them back, leaving the identity,
 * readiness and backend values to their own converters. Reading asks for all six members, so the
 * struct's defaults never stand in for a missing one.
 */
#include "core/model/EngineCapabilities.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

JsonValue EngineCapabilities::toJson() const {
    JsonValue backends = JsonValue::array();
    // The model:: prefix is needed because the member toJson() hides the namespace's functions of
    // that name. The array keeps the list's order, which equality also depends on.
    for (GraphicsBackendID backend : graphicsBackends) backends.push(model::toJson(backend));
    JsonValue object = JsonValue::object();
    object.add("id", model::toJson(id));
    object.add("readiness", readiness.toJson());
    object.add("requiresRosetta", requiresRosetta);
    object.add("requiresHypervisor", requiresHypervisor);
    object.add("graphicsBackends", std::move(backends));
    object.add("hasD3DMetal", hasD3DMetal);
    return object;
}

EngineCapabilities EngineCapabilities::fromJson(const JsonValue& value) {
    EngineCapabilities capabilities;
    capabilities.id = engineIDFromJson(requireMember(value, "id"));
    capabilities.readiness = EngineReadiness::fromJson(requireMember(value, "readiness"));
    capabilities.requiresRosetta = requireBoolMember(value, "requiresRosetta");
    capabilities.requiresHypervisor = requireBoolMember(value, "requiresHypervisor");
    for (const JsonValue& element : requireArray(requireMember(value, "graphicsBackends"))) {
        capabilities.graphicsBackends.push_back(graphicsBackendFromJson(element));
    }
    capabilities.hasD3DMetal = requireBoolMember(value, "hasD3DMetal");
    return capabilities;
}

}  // namespace tolvane::model
