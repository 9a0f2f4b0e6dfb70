#pragma once

#include <optional>

#include "core/json/JsonValue.h"
#include "core/model/EngineIdentity.h"
#include "core/routing/RouteReason.h"

namespace tolvane::routing {

// The router's answer: the engine (absent when none can run the target), why, and the graphics backend
// (absent exactly when the engine is).
struct Decision {
    std::optional<model::EngineID> engine;
    RouteReason reason = RouteReason::noEngine;
    std::optional<model::GraphicsBackendID> graphics;

    // The application's form: "engine", "reason" (the sentence) and "graphics", absent members left out.
    json::JsonValue toJson() const;
    // Reads the application's form: "reason" must be one of the sentences; "engine" and "graphics" may be
    // missing or null. Throws model::DecodeError.
    static Decision fromJson(const json::JsonValue& value);
    // The core library's document: "engine", "reasonKey", "reason", "graphics", always all four, absent values
    // as null.
    json::JsonValue toLibraryJson() const;

    friend bool operator==(const Decision&, const Decision&) = default;
};

}  // namespace tolvane::routing
