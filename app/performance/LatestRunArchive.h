#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "core/telemetry/TelemetrySummary.h"

namespace tolvane::app {

class Histories;
class SteamLibrary;
namespace optimize {
class OptimizerModel;
}

// What filing the last launch log's summary reads and writes: the histories, the run's labels (the selected
// game, the engine, the tuned profile) and the write of the run history. Each outlives the archive's use.
struct LatestRunArchive {
    Histories& histories;
    const SteamLibrary& library;
    const optimize::OptimizerModel& optimizer;
    std::function<QString()> engineLabel;
    std::function<void()> persistRunHistory;
};

// Adds the latest summary to the run history, labelled, when the history does not hold it yet, and writes it.
void archiveLatestTelemetryIfNew(const LatestRunArchive& archive);

// Reads the last launch log off the GUI thread (nothing without `read`), then, while `owner` exists, publishes
// its summary, archives it when new and calls `done`.
void refreshLatestTelemetry(QObject* owner, std::function<std::optional<telemetry::TelemetrySummary>()> read,
                            LatestRunArchive archive, std::function<void()> done);

}  // namespace tolvane::app
