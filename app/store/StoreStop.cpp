// The store's stop path, the telemetry archive it starts, and the engine facts and bottle switch that the
// archive and the engine pages read.
#include "app/store/TolvaneStore.h"

#include <QTimer>

#include "app/artwork/SteamArtwork.h"
#include "app/launch/TelemetryArchive.h"
#include "app/model/Background.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/settings/Defaults.h"

namespace tolvane::app {

void TolvaneStore::stopRunningGame(std::function<void(const launch::StopResult&)> done) {
    // A play still waiting for its answer about Steam does not go on.
    ++playTicket_;
    playPending_ = false;
    playtime_.endActiveSession(false);
    if (profileManager_) profileManager_->endVerifiedSessionIfNeeded();
    fullScreen_.exitGameCinemaFullScreen();
    launchCountdown_.cancel();
    optimizer_.setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::Idle{}});
    const bool nameKnown = appModel_.running().has_value();
    std::optional<SteamGame> game = appModel_.runningGame();
    if (!game) {
        if (const SteamGame* selected = library_.selectedGame()) game = *selected;
    }
    const std::optional<QString> direct = activeDirectExecutable_;
    setActiveDirectExecutable(std::nullopt);

    // The application model is a member: its answer never outlives the store.
    appModel_.stop(game, [this, direct, nameKnown, done = std::move(done)](bool gameEnded) mutable {
        const auto finish = [nameKnown, done = std::move(done)](TolvaneStore& store, bool ended) {
            launch::StopResult result;
            if (ended) {
                // Wine writes the last frame-rate lines on its way out.
                QTimer::singleShot(store.sources_.telemetryAfterStop, &store, [&store] { store.refreshTelemetry(); });
            } else if (!nameKnown) {
                result = launch::StopError{};
            }
            if (done) done(result);
        };
        if (!direct || direct->isEmpty() || !sources_.stopPrograms) return finish(*this, gameEnded);
        inBackground(
            this, [stop = sources_.stopPrograms, name = direct->toStdString()] { return stop({name}); },
            [gameEnded, finish = std::move(finish)](TolvaneStore& store, bool programEnded) {
                finish(store, programEnded || gameEnded);
            });
    });
}

void TolvaneStore::toggleActiveGameFullScreen() {
    std::optional<QString> title = appModel_.running();
    if (!title || title->isEmpty()) title = launchCountdown_.gameTitle();
    if (title->isEmpty()) title.reset();
    const QString outcome = fullScreen_.toggleActiveGameFullScreen(activeGameWindowTokens(), title);
    appModel_.note(outcome);
    setBannerNotice(outcome);
}

void TolvaneStore::setActiveDirectExecutable(std::optional<QString> name) {
    assign(activeDirectExecutable_, std::move(name), &TolvaneStore::activeDirectExecutableChanged);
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
