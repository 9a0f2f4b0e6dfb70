#pragma once

#include <cstdint>
#include <vector>

#include "core/ledger/SealedEntry.h"

namespace tolvane::ledger {

// The points of the session entries counted so far whose times lie less than a day (86400 s) from a given time,
// in either direction: the rolling window the daily session cap is measured over. The times entries may be
// counted at are given up front; counting and asking both take logarithmic time, so a whole ledger is checked
// in n log n however its times are ordered.
class SessionPointsWindow {
public:
    explicit SessionPointsWindow(std::vector<std::int64_t> countableTimes);

    // Counts a session entry's points; other kinds are not counted. Its time is one of the countable times.
    void count(const SealedEntry& entry);
    // The points counted within a day of this time (an entry exactly 86400 s away is outside).
    std::int64_t pointsAround(std::int64_t timestampEpoch) const;

private:
    std::int64_t pointsBefore(std::size_t end) const;

    std::vector<std::int64_t> times_;
    // A Fenwick tree over `times_`: node i holds the points of the times (i - (i & -i), i].
    std::vector<std::int64_t> sums_;
};

}  // namespace tolvane::ledger
