#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "app/companion/SnapshotContext.h"
#include "core/bridge/StreamingStatus.h"
#include "core/offline/OfflineEntry.h"

namespace tolvane::app {

// The figures of the last measured run that the status document carries.
struct LastRun {
    double averageFPS = 0;
    double low1FPS = 0;
    std::uint64_t frames = 0;
};

// What the status document asks of the rest of the application; both may be called off the GUI thread.
struct PayloadFacts {
    std::function<std::optional<offline::OfflineEntry>(std::uint32_t appID)> offlineEntry;
    // Whether the optimizer knows a settings file of the game.
    std::function<bool(std::uint32_t appID)> autoOptimized;
};

// The companion status document: the games with their offline verdicts, the pairing state, the running game,
// the selection, the last run, the profile and whether streaming is ready, written pretty. The machine's addresses
// are filled in only for a request that carried the right code.
std::string companionStatusDocument(const SnapshotContext& context, const SnapshotRequest& request,
                                    const std::optional<LastRun>& lastRun, const bridge::StreamingStatus& streaming,
                                    const PayloadFacts& facts, std::chrono::system_clock::time_point now);

// The streaming status and the last run, probed at most once per lifetime while requests keep coming. It ages on
// the monotonic clock, so a wall clock set back never freezes it. Shared by concurrent requests; the lock is never
// held while probing.
class BridgeProbeCache {
public:
    using Probe = std::function<std::pair<bridge::StreamingStatus, std::optional<LastRun>>()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit BridgeProbeCache(Probe probe, std::chrono::milliseconds lifetime = std::chrono::milliseconds(3000),
                              Clock clock = std::chrono::steady_clock::now);

    std::pair<bridge::StreamingStatus, std::optional<LastRun>> snapshot();

private:
    Probe probe_;
    std::chrono::milliseconds lifetime_;
    Clock clock_;
    std::mutex lock_;
    std::optional<std::chrono::steady_clock::time_point> cachedAt_;
    bridge::StreamingStatus streaming_;
    std::optional<LastRun> lastRun_;
};

}  // namespace tolvane::app
