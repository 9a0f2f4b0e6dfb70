#pragma once

#include <QByteArrayList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/companion/AgingValue.h"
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

// The document's games array, written pretty where it stands in the document: most of a large library's document,
// written once for the many documents that carry the same games.
std::string writeCompanionGames(const std::vector<SteamGame>& games, const PayloadFacts& facts);

// The same document around games written by writeCompanionGames, as the pieces an answer sends one after the other:
// the games are sent as they stand, not copied into each document (the context's own games are not read).
QByteArrayList companionStatusPieces(const QByteArray& writtenGames, const SnapshotContext& context,
                                     const SnapshotRequest& request, const std::optional<LastRun>& lastRun,
                                     const bridge::StreamingStatus& streaming,
                                     std::chrono::system_clock::time_point now);

// The streaming status and the last run, probed at most once per lifetime while requests keep coming, aged on the
// monotonic clock. Shared by concurrent requests; the lock is never held while probing.
class BridgeProbeCache {
public:
    using Probed = std::pair<bridge::StreamingStatus, std::optional<LastRun>>;
    using Probe = std::function<Probed()>;

    explicit BridgeProbeCache(Probe probe, std::chrono::milliseconds lifetime = std::chrono::milliseconds(3000),
                              AgingValue<Probed>::Clock clock = std::chrono::steady_clock::now);

    Probed snapshot();

private:
    Probe probe_;
    std::mutex lock_;
    AgingValue<Probed> probed_;
};

}  // namespace tolvane::app
