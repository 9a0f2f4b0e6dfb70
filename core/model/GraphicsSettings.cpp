/*
 * Serializes the graphics choice, with the virtual desktop as an optional member.
 */
#include "core/model/GraphicsSettings.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

json::JsonValue GraphicsSettings::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("backend", model::toJson(backend));
    // Absence is written by leaving the member out; reading treats a missing member and null
    // alike. An empty string still counts as present.
    if (virtualDesktop) object.add("virtualDesktop", *virtualDesktop);
    return object;
}

GraphicsSettings GraphicsSettings::fromJson(const json::JsonValue& value) {
    return GraphicsSettings{graphicsBackendFromJson(requireMember(value, "backend")),
                            optionalStringMember(value, "virtualDesktop")};
}

}  // namespace tolvane::model
