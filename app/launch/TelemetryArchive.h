#pragma once

#include <cstddef>
#include <vector>

#include "core/telemetry/RunSessionRecord.h"

// The run history of frame-rate summaries: newest first, at most 40 runs, each run once.
namespace tolvane::app::launch {

inline constexpr std::size_t kRunHistoryLimit = 40;

// A run is already archived when some record of the history, anywhere in it, was recorded less than 2.0 s
// from it with the same frame count: two reads of one unchanged launch log give the same run.
bool isArchived(const std::vector<telemetry::RunSessionRecord>& history, const telemetry::TelemetrySummary& summary);

// Puts the record first and drops the oldest beyond the limit.
void archiveRun(std::vector<telemetry::RunSessionRecord>& history, telemetry::RunSessionRecord record);

}  // namespace tolvane::app::launch
