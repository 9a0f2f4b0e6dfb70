/*
 * Writes a run handle as JSON and reads it back. The object does not record which date form was
 * used, so the reader has to pass the same one as the writer.
 */
#include "core/model/RunHandle.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

json::JsonValue RunHandle::toJson(DateForm dates) const {
    json::JsonValue object = json::JsonValue::object();
    object.add("id", id.toJson());
    // The qualifier is needed because the member toJson hides the namespace function.
    object.add("engine", model::toJson(engine));
    object.add("profileID", profileID.toJson());
    object.add("startedAt", dateToJson(startedAt, dates));
    return object;
}

RunHandle RunHandle::fromJson(const json::JsonValue& value, DateForm dates) {
    return RunHandle{Uuid::fromJson(requireMember(value, "id")), engineIDFromJson(requireMember(value, "engine")),
                     Uuid::fromJson(requireMember(value, "profileID")),
                     dateFromJson(requireMember(value, "startedAt"), dates)};
}

}  // namespace tolvane::model
