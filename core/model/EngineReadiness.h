#pragma once

#include <optional>
#include <string>

#include "core/json/JsonValue.h"

namespace tolvane::model {

// Whether an engine can run now; the not-ready states carry a text for the user.
class EngineReadiness {
public:
    enum class Case { ready, missingPayload, blocked };

    static EngineReadiness ready() { return EngineReadiness(Case::ready, {}); }
    // A part the engine needs is not installed; the text says what to install.
    static EngineReadiness missingPayload(std::string text) {
        return EngineReadiness(Case::missingPayload, std::move(text));
    }
    // The machine prevents the engine from running; the text says why.
    static EngineReadiness blocked(std::string text) { return EngineReadiness(Case::blocked, std::move(text)); }

    Case state() const { return case_; }
    bool isReady() const { return case_ == Case::ready; }
    // The payload text of a not-ready state; absent for ready.
    std::optional<std::string> reason() const;

    json::JsonValue toJson() const;
    static EngineReadiness fromJson(const json::JsonValue& value);

    friend bool operator==(const EngineReadiness&, const EngineReadiness&) = default;

private:
    EngineReadiness(Case state, std::string text) : case_(state), text_(std::move(text)) {}

    Case case_;
    std::string text_;
};

}  // namespace tolvane::model
