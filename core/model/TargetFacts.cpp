/*
 * Writes the two flags of a title as JSON and reads them back; both are required, so a missing
 * flag fails instead of taking the false default.
 */
#include "core/model/TargetFacts.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

json::JsonValue TargetFacts::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("needsDirect3D12", needsDirect3D12);
    object.add("usesKernelAntiCheat", usesKernelAntiCheat);
    return object;
}

TargetFacts TargetFacts::fromJson(const json::JsonValue& value) {
    return TargetFacts{requireBoolMember(value, "needsDirect3D12"), requireBoolMember(value, "usesKernelAntiCheat")};
}

}  // namespace tolvane::model
