/*
 * Turns the summary of a launch log into a labelled run record. The refresh reads through
 * inBackground, and its completion stores the summary, files it when new and then reports back;
 * the filing step takes its input from the histories, not from an argument.
 */
#include "app/performance/LatestRunArchive.h"

#include <string>
#include <utility>

#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "app/performance/Histories.h"
#include "app/threads/Background.h"
#include "core/model/Uuid.h"

namespace tolvane::app {

void archiveLatestTelemetryIfNew(const LatestRunArchive& archive) {
    Histories& histories = archive.histories;
    // Passing this check also means latestTelemetry() holds a value, which the dereference below
    // relies on.
    if (!histories.latestTelemetryIsNew()) return;
    const SteamGame* game = archive.library.selectedGame();
    const std::optional<model::GameProfile>& profile = archive.optimizer.profile();
    // Labels are taken at the moment of filing. Without a selected game the record gets app id 0.
    histories.archiveRun({model::Uuid::random(), game ? game->appID : 0,
                          game ? game->name.toStdString() : std::string("Windows Game"),
                          archive.engineLabel().toStdString(),
                          profile ? profile->resolution + " · " + profile->upscaleMode + " · " + profile->qualityTier
                                  : std::string("Default"),
                          *histories.latestTelemetry()});
    archive.persistRunHistory();
}

void refreshLatestTelemetry(QObject* owner, std::function<std::optional<telemetry::TelemetrySummary>()> read,
                            LatestRunArchive archive, std::function<void()> done) {
    inBackground(
        owner, [read = std::move(read)] { return read ? read() : std::optional<telemetry::TelemetrySummary>(); },
        [archive = std::move(archive), done = std::move(done)](std::optional<telemetry::TelemetrySummary> summary) {
            // An empty summary replaces the earlier one; nothing is then archived, yet done still
            // runs.
            archive.histories.setLatestTelemetry(std::move(summary));
            archiveLatestTelemetryIfNew(archive);
            if (done) done();
        });
}

}  // namespace tolvane::app
