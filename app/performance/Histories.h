#pragma once

#include <QObject>

#include <optional>
#include <vector>

#include "core/model/BenchmarkReport.h"
#include "core/telemetry/RunSessionRecord.h"
#include "core/telemetry/TelemetrySummary.h"

namespace tolvane::app {

// The store's records of past runs: the benchmark history (newest first), the archived frame-rate runs and the
// frame-rate summary of the last launch log. The store loads and writes the two histories; this object holds
// them and announces their changes. Lives on the GUI thread.
class Histories : public QObject {
    Q_OBJECT
    Q_PROPERTY(int benchmarkCount READ benchmarkCount NOTIFY benchmarkHistoryChanged)
    Q_PROPERTY(int runHistoryCount READ runHistoryCount NOTIFY runHistoryChanged)
    Q_PROPERTY(bool hasLatestTelemetry READ hasLatestTelemetry NOTIFY latestTelemetryChanged)

public:
    using QObject::QObject;

    const std::vector<model::BenchmarkReport>& benchmarkHistory() const { return benchmarkHistory_; }
    int benchmarkCount() const { return static_cast<int>(benchmarkHistory_.size()); }
    void setBenchmarkHistory(std::vector<model::BenchmarkReport> history);
    // Puts the report first and keeps the newest `limit`; always announced.
    void recordBenchmark(const model::BenchmarkReport& report, std::size_t limit);

    const std::vector<telemetry::RunSessionRecord>& runHistory() const { return runHistory_; }
    int runHistoryCount() const { return static_cast<int>(runHistory_.size()); }
    void setRunHistory(std::vector<telemetry::RunSessionRecord> history);
    // Adds the run with the archive's rule; always announced.
    void archiveRun(telemetry::RunSessionRecord record);

    const std::optional<telemetry::TelemetrySummary>& latestTelemetry() const { return latestTelemetry_; }
    bool hasLatestTelemetry() const { return latestTelemetry_.has_value(); }
    void setLatestTelemetry(std::optional<telemetry::TelemetrySummary> summary);
    // A latest summary that the run history does not hold yet.
    bool latestTelemetryIsNew() const;

signals:
    void benchmarkHistoryChanged();
    void runHistoryChanged();
    void latestTelemetryChanged();

private:
    std::vector<model::BenchmarkReport> benchmarkHistory_;
    std::vector<telemetry::RunSessionRecord> runHistory_;
    std::optional<telemetry::TelemetrySummary> latestTelemetry_;
};

}  // namespace tolvane::app
