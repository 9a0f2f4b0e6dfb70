#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/engine/EngineEventStream.h"
#include "core/model/EngineCapabilities.h"
#include "core/model/EngineIdentity.h"
#include "core/model/EngineProfile.h"
#include "core/model/HostSnapshot.h"
#include "core/model/LaunchRequest.h"
#include "core/model/PreparationProgress.h"
#include "core/model/RunHandle.h"
#include "core/model/StopMode.h"
#include "core/model/TerminationReason.h"

namespace tolvane::engine {

// The contract of a compatibility engine: what it can do on this machine, preparing a profile, launching a
// request, the events of a run and stopping it. Operations may block while they look at the file system or
// wait for a run; callers keep them off the user-interface thread. Failing operations throw model::EngineError.
class EngineAdapter {
public:
    virtual ~EngineAdapter() = default;

    virtual model::EngineID id() const = 0;
    virtual model::EngineCapabilities capabilities(const model::HostSnapshot& host) = 0;
    // The preparation steps, in order.
    virtual std::vector<model::PreparationProgress> prepare(const model::EngineProfile& profile,
                                                            const model::HostSnapshot& host) = 0;
    virtual model::RunHandle launch(const model::LaunchRequest& request) = 0;
    // The run's events from the given position on.
    virtual std::shared_ptr<EngineEventStream> events(const model::RunHandle& run, std::uint64_t from) = 0;
    virtual model::TerminationReason stop(const model::RunHandle& run, const model::StopMode& mode) = 0;
};

}  // namespace tolvane::engine
