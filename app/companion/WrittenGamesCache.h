#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/companion/AgingValue.h"
#include "app/companion/SnapshotContext.h"

namespace tolvane::app {

// The status document's games, written once for the documents of the next seconds: a companion polling a large
// library is then answered without building and writing every game again. The written text is kept while the
// library hands over the same snapshot and is younger than its lifetime on the monotonic clock (so offline
// verdicts and settings files found since show up soon after). Shared by concurrent requests, one writes at a time:
// while the same snapshot's games are written again because they aged, the others are answered with the text being
// replaced; a new snapshot, or the first, is waited for rather than written by each.
class WrittenGamesCache {
public:
    using Writer = std::function<std::string(const std::vector<SteamGame>&)>;
    explicit WrittenGamesCache(Writer writer, std::chrono::milliseconds lifetime = std::chrono::milliseconds(3000),
                               AgingValue<QByteArray>::Clock clock = std::chrono::steady_clock::now);

    // The games of `games` (none when null) as written by the writer; shared, not copied, by every caller.
    QByteArray written(const GamesSnapshot& games);

private:
    Writer writer_;
    std::mutex lock_;
    std::condition_variable writingEnded_;
    bool writing_ = false;
    // The snapshot whose games the text holds; held so that its address is never taken by another while the text is
    // kept.
    GamesSnapshot snapshot_;
    AgingValue<QByteArray> written_;
};

}  // namespace tolvane::app
