/*
 * Keeps session points per distinct time in a Fenwick tree and answers how many lie within a day
 * of a moment as the difference of two prefix sums. The constructor fixes the sorted times and the
 * tree's size; count() and pointsAround() then search those same times. An answer covers only what
 * was counted before it, so the order of calls matters.
 */
#include "core/ledger/SessionPointsWindow.h"

#include <algorithm>
#include <limits>

#include "core/ledger/ProfileLedger.h"

namespace tolvane::ledger {

SessionPointsWindow::SessionPointsWindow(std::vector<std::int64_t> countableTimes) : times_(std::move(countableTimes)) {
    std::ranges::sort(times_);
    // Entries of the same second share one slot.
    times_.erase(std::unique(times_.begin(), times_.end()), times_.end());
    // Nodes are numbered from 1; sums_[0] stays unused.
    sums_.assign(times_.size() + 1, 0);
}

void SessionPointsWindow::count(const SealedEntry& entry) {
    if (!isSessionKind(entry.kind)) return;
    const auto at = std::ranges::lower_bound(times_, entry.timestampEpoch);
    if (at == times_.end() || *at != entry.timestampEpoch) return;
    // Adds the lowest set bit each step: with eight times, position 2 updates nodes 3, 4 and 8.
    for (std::size_t node = static_cast<std::size_t>(at - times_.begin()) + 1; node < sums_.size();
         node += node & (~node + 1)) {
        sums_[node] += entry.xpDelta;
    }
}

std::int64_t SessionPointsWindow::pointsBefore(std::size_t end) const {
    std::int64_t sum = 0;
    // For end = 6 this adds node 6 (times 5 to 6) and node 4 (times 1 to 4).
    for (std::size_t node = end; node > 0; node -= node & (~node + 1)) sum += sums_[node];
    return sum;
}

std::int64_t SessionPointsWindow::pointsAround(std::int64_t timestampEpoch) const {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The times t with timestampEpoch - 86400 < t < timestampEpoch + 86400, the bounds held inside the range.
    const auto first = timestampEpoch < kMin + kDailyWindowSeconds
                           ? times_.begin()
                           : std::ranges::upper_bound(times_, timestampEpoch - kDailyWindowSeconds);
    const auto last = timestampEpoch > kMax - kDailyWindowSeconds
                          ? times_.end()
                          : std::ranges::lower_bound(times_, timestampEpoch + kDailyWindowSeconds);
    if (first >= last) return 0;
    return pointsBefore(static_cast<std::size_t>(last - times_.begin())) -
           pointsBefore(static_cast<std::size_t>(first - times_.begin()));
}

}  // namespace tolvane::ledger
