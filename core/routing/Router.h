#pragma once

#include <optional>

#include "core/model/EngineCapabilities.h"
#include "core/model/EngineIdentity.h"
#include "core/model/EngineTarget.h"
#include "core/model/HostSnapshot.h"
#include "core/model/TargetFacts.h"
#include "core/routing/Decision.h"

// Which engine runs a target, with which graphics backend, and why. Pure functions of their arguments; the
// application and the C interface share them and differ only in how they read and write the records.
namespace tolvane::routing {

// The backend for a chosen engine. Without a host the Intel test is skipped.
model::GraphicsBackendID preferredGraphics(model::EngineID engine, const model::HostSnapshot* host,
                                           const model::EngineCapabilities& wine);

// The first matching routing rule decides. `override` is the engine the user chose for this game, if any.
Decision decide(const model::EngineTarget& target, const model::TargetFacts& facts, const model::HostSnapshot& host,
                const model::EngineCapabilities& wine, const model::EngineCapabilities& vm,
                std::optional<model::EngineID> override);

}  // namespace tolvane::routing
