// The telemetry archive a stop starts, and the engine facts and bottle switch that the archive and the engine
// pages read.
#include "app/store/TolvaneStore.h"

#include "app/artwork/SteamArtwork.h"
#include "app/crossover/BottleSelection.h"
#include "app/engine/EngineLabel.h"
#include "app/performance/LatestRunArchive.h"

namespace tolvane::app {

// Telemetry archive ---------------------------------------------------------------------------------------

void TolvaneStore::refreshTelemetry(std::function<void()> done) {
    refreshLatestTelemetry(this, sources_.lastRunTelemetry, latestRunArchive(), std::move(done));
}

void TolvaneStore::archiveLatestTelemetryIfNew() { app::archiveLatestTelemetryIfNew(latestRunArchive()); }

// The archive's sources are the store's members: they never outlive the store.
LatestRunArchive TolvaneStore::latestRunArchive() {
    return {.histories = histories_,
            .library = library_,
            .optimizer = optimizer_,
            .engineLabel = [this] { return activeEngineLabel(); },
            .persistRunHistory = [this] { persistRunHistory(); }};
}

// Engine facts and the bottle switch ----------------------------------------------------------------------

QString TolvaneStore::activeEngineLabel() const { return app::activeEngineLabel(appModel_, bottles_); }

void TolvaneStore::selectCrossOverBottle(const QString& name) {
    app::selectCrossOverBottle(name, {.bottles = bottles_,
                                      .forgetSteamArtwork = &artwork::SteamArtwork::resetCaches,
                                      .note = [this](const QString& line) { appModel_.note(line); },
                                      .rescan = [this] { refreshEverything(false); }});
}

void TolvaneStore::selectWineBottle(const QString& name) {
    app::selectWineBottle(name, {.bottles = bottles_,
                                 .forgetSteamArtwork = &artwork::SteamArtwork::resetCaches,
                                 .note = [this](const QString& line) { appModel_.note(line); },
                                 .rescan = [this] { appModel_.bootstrap([this] { refreshEverything(false); }); }});
}

}  // namespace tolvane::app
