#pragma once

#include <optional>

#include "core/json/JsonValue.h"
#include "core/model/EngineCapabilities.h"
#include "core/model/EngineTarget.h"
#include "core/model/HostSnapshot.h"
#include "core/model/TargetFacts.h"
#include "core/routing/Decision.h"

namespace tolvane::routing {

// The arguments of one routing decision, as the C interface builds them from a caller's document.
struct RouteQuery {
    model::EngineTarget target = model::EngineTarget::steamApp(0);
    model::TargetFacts facts;
    model::HostSnapshot host;
    model::EngineCapabilities wine;
    model::EngineCapabilities vm;
    std::optional<model::EngineID> override;

    // Reads the document member by member; a missing member or one of another type takes its default, and a
    // document that is not an object reads as the empty object. Never fails.
    static RouteQuery fromDocument(const json::JsonValue& document);

    Decision decide() const;
};

}  // namespace tolvane::routing
