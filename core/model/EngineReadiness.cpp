/*
 * Turns a readiness state into a tagged JSON case and back. Reading goes through the named
 * factories, so a text is attached only to the states that carry one.
 */
#include "core/model/EngineReadiness.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

std::optional<std::string> EngineReadiness::reason() const {
    if (isReady()) return std::nullopt;
    // A not-ready state returns its text even when that text is empty, so absence means ready and
    // nothing else.
    return text_;
}

json::JsonValue EngineReadiness::toJson() const {
    switch (case_) {
    case Case::ready: return taggedCase("ready");
    case Case::missingPayload: return taggedCase("missingPayload", unlabelled(text_));
    case Case::blocked: return taggedCase("blocked", unlabelled(text_));
    }
    // Reached only if case_ holds a value outside the enumerators.
    return {};
}

EngineReadiness EngineReadiness::fromJson(const json::JsonValue& value) {
    const TaggedCase tagged = requireTaggedCase(value, {"ready", "missingPayload", "blocked"});
    switch (tagged.index) {
    case 0: return ready();
    case 1: return missingPayload(requireString(requireUnlabelled(tagged.payload)));
    // Index 2, "blocked", lands here; requireTaggedCase has already refused unknown names.
    default: return blocked(requireString(requireUnlabelled(tagged.payload)));
    }
}

}  // namespace tolvane::model
