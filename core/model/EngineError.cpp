/*
 * Builds engine errors with their one-line description and converts them to and from a tagged JSON
 * case. The case decides the payload: a run handle for unknownHandle, text for the others. The
 * description is not stored in the JSON; the constructors build it again on reading.
 */
#include "core/model/EngineError.h"

#include <array>

#include "core/model/JsonDecoding.h"

namespace tolvane::model {
namespace {

// In the order of EngineError::Case, since toJson() indexes it by the case's value and fromJson()
// casts an index back.
constexpr std::array<std::string_view, 5> kCaseNames = {"unavailable", "invalidProfile", "notImplementedInThisPhase",
                                                        "launchFailed", "unknownHandle"};

std::string_view prefixOf(EngineError::Case errorCase) {
    switch (errorCase) {
    case EngineError::Case::unavailable: return "engine unavailable: ";
    case EngineError::Case::invalidProfile: return "invalid profile: ";
    case EngineError::Case::notImplementedInThisPhase: return "not implemented yet: ";
    case EngineError::Case::launchFailed: return "launch failed: ";
    case EngineError::Case::unknownHandle: return "unknown run handle ";
    }
    return {};
}

}  // namespace

// The description reads the member text_, not the parameter, which has been moved from; this
// relies on text_ being declared before description_.
EngineError::EngineError(Case errorCase, std::string text)
    : case_(errorCase), text_(std::move(text)), description_(std::string(prefixOf(errorCase)) + text_) {}

EngineError::EngineError(const Uuid& handle)
    : case_(Case::unknownHandle), handle_(handle), description_(std::string(prefixOf(case_)) + handle.text()) {}

json::JsonValue EngineError::toJson() const {
    const std::string_view name = kCaseNames[static_cast<std::size_t>(case_)];
    if (case_ == Case::unknownHandle) return taggedCase(name, unlabelled(handle_.toJson()));
    return taggedCase(name, unlabelled(text_));
}

EngineError EngineError::fromJson(const json::JsonValue& value) {
    const TaggedCase tagged =
        requireTaggedCase(value, {kCaseNames[0], kCaseNames[1], kCaseNames[2], kCaseNames[3], kCaseNames[4]});
    const json::JsonValue& payload = requireUnlabelled(tagged.payload);
    const auto errorCase = static_cast<Case>(tagged.index);
    // Split off first because its payload is a UUID and sets handle_, leaving text_ empty.
    if (errorCase == Case::unknownHandle) return unknownHandle(Uuid::fromJson(payload));
    return EngineError(errorCase, requireString(payload));
}

}  // namespace tolvane::model
