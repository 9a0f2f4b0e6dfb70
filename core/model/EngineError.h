#pragma once

#include <exception>
#include <string>
#include <variant>

#include "core/json/JsonValue.h"
#include "core/model/Uuid.h"

namespace tolvane::model {

// The failure of an engine operation. Thrown by the adapter's failing operations; `what()` is the one-line
// description.
class EngineError : public std::exception {
public:
    enum class Case { unavailable, invalidProfile, notImplementedInThisPhase, launchFailed, unknownHandle };

    static EngineError unavailable(std::string why) { return EngineError(Case::unavailable, std::move(why)); }
    static EngineError invalidProfile(std::string why) { return EngineError(Case::invalidProfile, std::move(why)); }
    static EngineError notImplementedInThisPhase(std::string work) {
        return EngineError(Case::notImplementedInThisPhase, std::move(work));
    }
    static EngineError launchFailed(std::string why) { return EngineError(Case::launchFailed, std::move(why)); }
    static EngineError unknownHandle(const Uuid& handle) { return EngineError(handle); }

    Case errorCase() const { return case_; }
    // The text payload; empty for unknownHandle.
    const std::string& text() const { return text_; }
    // The run-handle identity of unknownHandle.
    const Uuid& handle() const { return handle_; }

    // "engine unavailable: ", "invalid profile: ", "not implemented yet: ", "launch failed: " followed by the
    // payload, or "unknown run handle " followed by the upper-case UUID.
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    json::JsonValue toJson() const;
    static EngineError fromJson(const json::JsonValue& value);

    friend bool operator==(const EngineError& a, const EngineError& b) {
        return a.case_ == b.case_ && a.text_ == b.text_ && a.handle_ == b.handle_;
    }

private:
    EngineError(Case errorCase, std::string text);
    explicit EngineError(const Uuid& handle);

    Case case_;
    std::string text_;
    Uuid handle_{Uuid::Bytes{}};
    std::string description_;
};

}  // namespace tolvane::model
