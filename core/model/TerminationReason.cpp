/*
 * Writes the reason a run ended as a tagged object and reads it back. Exit codes and signals
 * travel in the payload, and the other reasons consist of their name alone.
 */
#include "core/model/TerminationReason.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

JsonValue TerminationReason::toJson() const {
    JsonValue payload = JsonValue::object();
    if (const auto* exited = std::get_if<Exited>(&value)) {
        payload.add("code", exited->code);
        return taggedCase("exited", std::move(payload));
    }
    if (const auto* crashed = std::get_if<Crashed>(&value)) {
        payload.add("signal", crashed->signal);
        return taggedCase("crashed", std::move(payload));
    }
    if (std::holds_alternative<LauncherDetached>(value)) return taggedCase("launcherDetached");
    if (std::holds_alternative<GracefulStop>(value)) return taggedCase("gracefulStop");
    if (std::holds_alternative<ForceKilled>(value)) return taggedCase("forceKilled");
    // WorkerDisconnected is what remains after the tests above; a new alternative needs a branch
    // before this line or it would take this name.
    return taggedCase("workerDisconnected");
}

TerminationReason TerminationReason::fromJson(const JsonValue& value) {
    const TaggedCase tagged = requireTaggedCase(
        value, {"exited", "launcherDetached", "gracefulStop", "forceKilled", "crashed", "workerDisconnected"});
    // The numbers follow the name list above, not the order of the tests in toJson: "crashed" is
    // fifth in the list and so has index 4.
    switch (tagged.index) {
    case 0: return TerminationReason{Exited{requireInt32(requireMember(tagged.payload, "code"))}};
    case 1: return TerminationReason{LauncherDetached{}};
    case 2: return TerminationReason{GracefulStop{}};
    case 3: return TerminationReason{ForceKilled{}};
    case 4: return TerminationReason{Crashed{requireInt32(requireMember(tagged.payload, "signal"))}};
    default: return TerminationReason{WorkerDisconnected{}};
    }
}

}  // namespace tolvane::model
