/*
 * Writes a stop mode as a tagged object and reads it back; only the graceful form carries a
 * payload, its timeout.
 */
#include "core/model/StopMode.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

json::JsonValue StopMode::toJson() const {
    if (const auto* graceful = std::get_if<Graceful>(&value)) {
        json::JsonValue payload = json::JsonValue::object();
        payload.add("timeoutSeconds", graceful->timeoutSeconds);
        return taggedCase("graceful", std::move(payload));
    }
    return taggedCase("force");
}

StopMode StopMode::fromJson(const json::JsonValue& value) {
    const TaggedCase tagged = requireTaggedCase(value, {"graceful", "force"});
    // The timeout is required and must be a whole number, so 2.5 fails as corrupted data.
    if (tagged.index == 0) return StopMode{Graceful{requireInt64(requireMember(tagged.payload, "timeoutSeconds"))}};
    return StopMode{Force{}};
}

}  // namespace tolvane::model
