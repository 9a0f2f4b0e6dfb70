/*
 * Writes a run phase as an object with one member named after the phase, and reads it back by the
 * position of that name in a list.
 */
#include "core/model/RunPhase.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

JsonValue RunPhase::toJson() const {
    JsonValue payload = JsonValue::object();
    if (const auto* preparing = std::get_if<Preparing>(&value)) {
        payload.add("message", preparing->message);
        return taggedCase("preparing", std::move(payload));
    }
    if (const auto* booting = std::get_if<Booting>(&value)) {
        payload.add("fraction", booting->fraction);
        return taggedCase("booting", std::move(payload));
    }
    if (const auto* terminated = std::get_if<Terminated>(&value)) {
        // The reason is a tagged object itself and nests under "_0": exit code 3 gives
        // {"terminated":{"_0":{"exited":{"code":3}}}}.
        return taggedCase("terminated", unlabelled(terminated->reason.toJson()));
    }
    if (std::holds_alternative<Running>(value)) return taggedCase("running");
    // Only Stopping is left here; a new alternative without its own branch above would be written
    // as stopping too.
    return taggedCase("stopping");
}

RunPhase RunPhase::fromJson(const JsonValue& value) {
    const TaggedCase tagged = requireTaggedCase(value, {"preparing", "booting", "running", "stopping", "terminated"});
    // The index counts positions in the name list above, so the list and these cases must change
    // together.
    switch (tagged.index) {
    case 0: return RunPhase{Preparing{requireStringMember(tagged.payload, "message")}};
    case 1: return RunPhase{Booting{requireDouble(requireMember(tagged.payload, "fraction"))}};
    case 2: return RunPhase{Running{}};
    case 3: return RunPhase{Stopping{}};
    default: return RunPhase{Terminated{TerminationReason::fromJson(requireUnlabelled(tagged.payload))}};
    }
}

}  // namespace tolvane::model
