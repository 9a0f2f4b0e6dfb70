/*
 * Converts a routing decision to and from JSON. toJson and fromJson form a pair in which the
 * sentence stands for the reason, and routeReasonFromSentence turns it back into the enum value.
 * toLibraryJson writes a second shape that carries the reason's key as well.
 */
#include "core/routing/Decision.h"

#include <string>

#include "core/model/JsonDecoding.h"

namespace tolvane::routing {

using json::JsonValue;

JsonValue Decision::toJson() const {
    JsonValue object = JsonValue::object();
    // Absent values are left out here and fromJson reads a missing member as absent, so they
    // survive the round trip.
    if (engine) object.add("engine", model::toJson(*engine));
    object.add("reason", sentence(reason));
    if (graphics) object.add("graphics", model::toJson(*graphics));
    return object;
}

Decision Decision::fromJson(const JsonValue& value) {
    Decision decision;
    const std::string text = model::requireString(model::requireMember(value, "reason"));
    const auto reason = routeReasonFromSentence(text);
    if (!reason) {
        // An unknown sentence fails the whole reading, before engine and graphics are looked at;
        // no default reason is put in its place.
        throw model::DecodeError(model::DecodeError::Kind::dataCorrupted,
                                 "Cannot initialize RouteReason from invalid String value " + text);
    }
    decision.reason = *reason;
    if (const JsonValue* engine = model::optionalMember(value, "engine"))
        decision.engine = model::engineIDFromJson(*engine);
    if (const JsonValue* graphics = model::optionalMember(value, "graphics")) {
        decision.graphics = model::graphicsBackendFromJson(*graphics);
    }
    return decision;
}

JsonValue Decision::toLibraryJson() const {
    JsonValue object = JsonValue::object();
    object.add("engine", engine ? model::toJson(*engine) : JsonValue(nullptr));
    object.add("reasonKey", key(reason));
    object.add("reason", sentence(reason));
    object.add("graphics", graphics ? model::toJson(*graphics) : JsonValue(nullptr));
    return object;
}

}  // namespace tolvane::routing
