// The running game's full-screen toggle, the telemetry archive a stop starts, and the engine facts and bottle
// switch that the archive and the engine pages read.
#include "app/store/TolvaneStore.h"

#include "app/artwork/SteamArtwork.h"
#include "app/launch/TelemetryArchive.h"
#include "app/settings/Defaults.h"
#include "app/threads/Background.h"

namespace tolvane::app {

void TolvaneStore::toggleActiveGameFullScreen() {
    std::optional<QString> title = appModel_.running();
    if (!title || title->isEmpty()) title = launchCountdown_.gameTitle();
    if (title->isEmpty()) title.reset();
    const QString outcome = fullScreen_.toggleActiveGameFullScreen(activeGameWindowTokens(), title);
    appModel_.note(outcome);
    setBannerNotice(outcome);
}

// Telemetry archive ---------------------------------------------------------------------------------------

void TolvaneStore::refreshTelemetry(std::function<void()> done) {
    inBackground(
        this,
        [read = sources_.lastRunTelemetry] { return read ? read() : std::optional<telemetry::TelemetrySummary>(); },
        [done = std::move(done)](TolvaneStore& store, std::optional<telemetry::TelemetrySummary> summary) {
            store.histories_.setLatestTelemetry(std::move(summary));
            store.archiveLatestTelemetryIfNew();
            if (done) done();
        });
}

void TolvaneStore::archiveLatestTelemetryIfNew() {
    if (!histories_.latestTelemetryIsNew()) return;
    const SteamGame* game = library_.selectedGame();
    const std::optional<model::GameProfile>& profile = optimizer_.profile();
    histories_.archiveRun({model::Uuid::random(), game ? game->appID : 0,
                           game ? game->name.toStdString() : std::string("Windows Game"),
                           activeEngineLabel().toStdString(),
                           profile ? profile->resolution + " · " + profile->upscaleMode + " · " + profile->qualityTier
                                   : std::string("Default"),
                           *histories_.latestTelemetry()});
    persistRunHistory();
}

// Engine facts and the bottle switch ----------------------------------------------------------------------

QString TolvaneStore::activeEngineLabel() const {
    if (appModel_.isCrossOver()) return QStringLiteral("CrossOver · ") + bottles_.activeCrossOverBottle();
    if (!appModel_.windowsEngineMissing()) {
        return QStringLiteral("Whisky · ") + appModel_.bottleName().value_or(QStringLiteral("Steam"));
    }
    return QStringLiteral("No engine");
}

void TolvaneStore::selectCrossOverBottle(const QString& name) {
    Defaults::write(prefs::kSelectedCrossOverBottle, name);
    bottles_.setActiveCrossOverBottle(name);
    // Steam's artwork of the old bottle is not the new one's.
    artwork::SteamArtwork::resetCaches();
    // The line comes before anything the rescan writes.
    appModel_.note(QStringLiteral("Switched CrossOver bottle to ") + name + QLatin1Char('.'));
    refreshEverything(false);
}

}  // namespace tolvane::app
