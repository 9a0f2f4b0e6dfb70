/*
 * Converts one engine event to and from a JSON object in which a case key names the kind of event
 * and holds its payload. Writing tests the variant for one alternative after another and wraps
 * what it finds; reading identifies the case key first and then decodes the matching payload. The
 * case names must stay identical in both directions, or written events can no longer be read back.
 */
#include "core/model/EngineEvent.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

JsonValue EngineEvent::toJson() const {
    if (const auto* changed = std::get_if<PhaseChanged>(&value)) {
        return taggedCase("phaseChanged", unlabelled(changed->phase.toJson()));
    }
    if (const auto* log = std::get_if<Log>(&value)) {
        JsonValue lines = JsonValue::array();
        for (const std::string& line : log->lines) lines.push(line);
        // A log payload carries its members by name, whereas the phase and the reason are wrapped
        // with unlabelled.
        JsonValue payload = JsonValue::object();
        payload.add("channel", model::toJson(log->channel));
        payload.add("lines", std::move(lines));
        return taggedCase("log", std::move(payload));
    }
    if (const auto* terminated = std::get_if<Terminated>(&value)) {
        return taggedCase("terminated", unlabelled(terminated->reason.toJson()));
    }
    // The checks above leave only OutputClosed here. A new alternative without its own check would
    // also be written as "outputClosed".
    return taggedCase("outputClosed");
}

EngineEvent EngineEvent::fromJson(const JsonValue& value) {
    // The index is the position in this list, so "outputClosed" yields 2. Reordering the names
    // requires renumbering the switch.
    const TaggedCase tagged = requireTaggedCase(value, {"phaseChanged", "log", "outputClosed", "terminated"});
    switch (tagged.index) {
    case 0: return EngineEvent{PhaseChanged{RunPhase::fromJson(requireUnlabelled(tagged.payload))}};
    case 1:
        return EngineEvent{Log{logChannelFromJson(requireMember(tagged.payload, "channel")),
                               requireStringArray(requireMember(tagged.payload, "lines"))}};
    case 2: return EngineEvent{OutputClosed{}};
    default: return EngineEvent{Terminated{TerminationReason::fromJson(requireUnlabelled(tagged.payload))}};
    }
}

}  // namespace tolvane::model
