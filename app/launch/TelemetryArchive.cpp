/*
 * Keeps a run history that the caller owns in order and within its limit. Adding does not look for
 * duplicates, so a caller has to ask `isArchived` first.
 */
#include "app/launch/TelemetryArchive.h"

#include <algorithm>
#include <cmath>

namespace tolvane::app::launch {

namespace {

constexpr double kSameRunSeconds = 2.0;

}  // namespace

bool isArchived(const std::vector<telemetry::RunSessionRecord>& history, const telemetry::TelemetrySummary& summary) {
    return std::any_of(history.begin(), history.end(), [&](const telemetry::RunSessionRecord& record) {
        // The bound is strict: with equal frame counts, runs at 100.0 and 101.5 are one run, at
        // 100.0 and 102.0 two.
        return std::abs(record.summary.recordedAtUnix - summary.recordedAtUnix) < kSameRunSeconds &&
               record.summary.frameCount == summary.frameCount;
    });
}

void archiveRun(std::vector<telemetry::RunSessionRecord>& history, telemetry::RunSessionRecord record) {
    history.insert(history.begin(), std::move(record));
    if (history.size() > kRunHistoryLimit) history.erase(history.begin() + kRunHistoryLimit, history.end());
}

}  // namespace tolvane::app::launch
