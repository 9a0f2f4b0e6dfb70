/*
 * Holds the in-memory records and signals changes in two ways. The setters hand the new value, the
 * member and its signal to publishValue, while the two methods that add a record change the vector
 * in place and emit themselves.
 */
#include "app/performance/Histories.h"

#include <utility>

#include "app/launch/TelemetryArchive.h"
#include "app/modelbase/PublishedValue.h"

namespace tolvane::app {

void Histories::setBenchmarkHistory(std::vector<model::BenchmarkReport> history) {
    publishValue(this, benchmarkHistory_, std::move(history), &Histories::benchmarkHistoryChanged);
}

void Histories::recordBenchmark(const model::BenchmarkReport& report, std::size_t limit) {
    benchmarkHistory_.insert(benchmarkHistory_.begin(), report);
    // The newest report is at the front, so cutting the tail drops the oldest: with limit 3 and
    // three held reports, the fourth pushes out the last.
    if (benchmarkHistory_.size() > limit) benchmarkHistory_.resize(limit);
    emit benchmarkHistoryChanged();
}

void Histories::setRunHistory(std::vector<telemetry::RunSessionRecord> history) {
    publishValue(this, runHistory_, std::move(history), &Histories::runHistoryChanged);
}

void Histories::archiveRun(telemetry::RunSessionRecord record) {
    launch::archiveRun(runHistory_, std::move(record));
    emit runHistoryChanged();
}

void Histories::setLatestTelemetry(std::optional<telemetry::TelemetrySummary> summary) {
    publishValue(this, latestTelemetry_, std::move(summary), &Histories::latestTelemetryChanged);
}

bool Histories::latestTelemetryIsNew() const {
    return latestTelemetry_ && !launch::isArchived(runHistory_, *latestTelemetry_);
}

}  // namespace tolvane::app
