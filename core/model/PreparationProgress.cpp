/*
 * Writes a progress step as JSON and reads it back; a missing and a null fraction both read as
 * absent, while one of the wrong type fails the decode.
 */
#include "core/model/PreparationProgress.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

json::JsonValue PreparationProgress::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("message", message);
    // Tests presence, not value, so a fraction of 0.0 is still written.
    if (fraction) object.add("fraction", *fraction);
    return object;
}

PreparationProgress PreparationProgress::fromJson(const json::JsonValue& value) {
    PreparationProgress progress{requireStringMember(value, "message"), std::nullopt};
    if (const json::JsonValue* fraction = optionalMember(value, "fraction"))
        progress.fraction = requireDouble(*fraction);
    return progress;
}

}  // namespace tolvane::model
