/*
 * Writes a launch request as a JSON object with four members and reads it back, leaving the id,
 * target and profile to their own conversions and handling only the environment map here. Reading
 * is all or nothing: a failure in one nested value throws, so no partial request comes out.
 */
#include "core/model/LaunchRequest.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

JsonValue LaunchRequest::toJson() const {
    JsonValue variables = JsonValue::object();
    for (const auto& [name, value] : environment) variables.add(name, value);
    JsonValue object = JsonValue::object();
    object.add("id", id.toJson());
    object.add("target", target.toJson());
    object.add("profile", profile.toJson());
    object.add("environment", std::move(variables));
    return object;
}

LaunchRequest LaunchRequest::fromJson(const JsonValue& value) {
    std::map<std::string, std::string> environment;
    for (const json::JsonMember& member : requireObject(requireMember(value, "environment"))) {
        // The value is checked before the map looks at the name, so a repeated name with a
        // non-string value still fails the whole request.
        environment.emplace(member.key, requireString(member.value));  // the first of a repeated name counts
    }
    return LaunchRequest{Uuid::fromJson(requireMember(value, "id")),
                         EngineTarget::fromJson(requireMember(value, "target")),
                         EngineProfile::fromJson(requireMember(value, "profile")), std::move(environment)};
}

}  // namespace tolvane::model
