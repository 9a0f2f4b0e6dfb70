// The play road of Steam games (the refusals, the launch plan, the trackers it opens and the two launch roads),
// the companion's launch and the stop.
#include "app/launch/GameLauncher.h"

#include <QPointer>
#include <QTimer>

#include <utility>

#include "app/cinema/GameFullScreenController.h"
#include "app/crossover/GameProcesses.h"
#include "app/engine/AppModel.h"
#include "app/host/MachineFacts.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/launch/PlayRefusal.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/SteamLibrary.h"
#include "app/modelbase/PublishedValue.h"
#include "app/optimize/OptimizerModel.h"
#include "app/threads/Background.h"

namespace tolvane::app::launch {

namespace {

QString steamKey(std::uint32_t appID) { return QStringLiteral("steam:") + QString::number(appID); }

}  // namespace

GameLauncher::GameLauncher(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {
    connect(&sources_.appModel, &AppModel::runningGameSeen, this, &GameLauncher::notePlayOfRunningGame);
    connect(&sources_.appModel, &AppModel::runningEnded, this, &GameLauncher::endPlaytimeOfRunningGame);
    connect(&sources_.appModel, &AppModel::launchFailed, this, &GameLauncher::endFailedLaunch);
}

void GameLauncher::showBanner(const QString& notice) const {
    if (sources_.actions.showBanner) sources_.actions.showBanner(notice);
}

std::optional<catalogue::ResolvedLaunchPlan> GameLauncher::resolvedLaunchPlan(std::uint32_t appID) const {
    const std::optional<model::GameProfile>& baseline = sources_.optimizer.profile();
    if (!baseline) return std::nullopt;
    catalogue::LaunchPlanInputs inputs;
    inputs.appID = appID;
    inputs.baseline = *baseline;
    inputs.globalPictureMode = sources_.pictureMode;
    inputs.globalFillScreen = sources_.optimizer.fillScreen();
    if (const auto found = sources_.gameOverrides.find(appID); found != sources_.gameOverrides.end()) {
        inputs.override = found->second;
    }
    inputs.ramGiB = sources_.host.hostSnapshot().memoryGB;
    inputs.panelPixelResolution = sources_.host.panelPixelResolution().toStdString();
    return catalogue::resolveLaunchPlan(inputs);
}

std::optional<model::GameProfile> GameLauncher::effectiveProfile(std::uint32_t appID) const {
    const auto plan = resolvedLaunchPlan(appID);
    if (!plan) return std::nullopt;
    return plan->profile;
}

void GameLauncher::play(const SteamGame& game, bool optimizeFirst) {
    optimize::OptimizerModel& optimizer = sources_.optimizer;
    AppModel& appModel = sources_.appModel;
    if (optimizer.launching() || playPending_) return;
    if (const std::optional<std::string> refusal = playRefusal(game)) {
        showBanner(QString::fromStdString(*refusal));
        return;
    }
    const Machine& machine = sources_.machine;
    if (machine.isOnline && !machine.isOnline()) {
        const auto verdict = machine.offlineVerdict ? machine.offlineVerdict(game.appID) : std::nullopt;
        if (verdict == offline::OfflineVerdict::OnlineOnly) {
            showBanner(QStringLiteral("You are offline — ") + game.name +
                       QStringLiteral(" requires an internet connection to play."));
            appModel.note(QStringLiteral("Blocked launch of online-only game ") + game.name +
                          QStringLiteral(" while offline."));
            return;
        }
    }

    sources_.library.select(game);

    const std::optional<catalogue::ResolvedLaunchPlan> plan = resolvedLaunchPlan(game.appID);
    std::vector<std::string> extraArgs;
    if (plan) {
        extraArgs = plan->extraArgs;
        optimizer.setFillScreen(plan->fillScreen);
        if (sources_.actions.applyGraphicsToBottle) sources_.actions.applyGraphicsToBottle(plan->backend);
    } else if (const auto found = sources_.gameOverrides.find(game.appID); found != sources_.gameOverrides.end()) {
        extraArgs = found->second.trimmedArgs();
    }

    // Whether Steam already runs is a walk of the process table: it is asked off the GUI thread, and the launch
    // goes on when the answer is back, unless a stop came first.
    const std::uint64_t ticket = ++playTicket_;
    playPending_ = true;
    const std::function<bool()> steamRuns = appModel.isCrossOver() ? machine.isSteamRunning : nullptr;
    inBackground(
        this, [steamRuns] { return steamRuns && steamRuns(); },
        [ticket, game, optimizeFirst, plan, extraArgs = std::move(extraArgs)](GameLauncher& launcher,
                                                                              bool steamAlreadyRunning) mutable {
            if (ticket != launcher.playTicket_) return;
            launcher.playPending_ = false;
            launcher.startLaunch(game, optimizeFirst, plan, std::move(extraArgs), steamAlreadyRunning);
        });
}

void GameLauncher::startLaunch(const SteamGame& game, bool optimizeFirst,
                               const std::optional<catalogue::ResolvedLaunchPlan>& plan,
                               std::vector<std::string> extraArgs, bool steamAlreadyRunning) {
    optimize::OptimizerModel& optimizer = sources_.optimizer;
    AppModel& appModel = sources_.appModel;
    cinema::GameFullScreenController& fullScreen = sources_.fullScreen;
    // Steam may take its time, or never start the game: the application model's watch tells when it runs.
    sources_.playtime.beginSession(steamKey(game.appID).toStdString(), PlaytimeTracker::GameRuns::notYetSeen);
    sources_.countdown.beginSteamLaunch(game, steamAlreadyRunning);
    if (fullScreen.autoFullScreenClassicGames()) {
        // The executables the runtime watches for the game, then its name: whichever its window is found by.
        std::vector<std::string> tokens = CrossOverEngine::processNames(game);
        tokens.push_back(game.name.toStdString());
        fullScreen.scheduleAutoFullScreenForClassicLaunch(tokens, game.name);
    }

    // The one choice between the two roads: the optimizer's, with the tuned profile written first, when there is
    // a profile and the game has a settings file to write; else the application model's.
    if (optimizeFirst && plan && optimizer.target(game.appID)) {
        appModel.setRunning(game);
        optimizer.applyAndLaunch(plan->profile, extraArgs, true);
        appModel.watchCrossOverGame(game);
        const std::string_view mode = catalogue::title(sources_.pictureMode);
        appModel.note(QStringLiteral("Optimized (") +
                      QString::fromUtf8(mode.data(), static_cast<qsizetype>(mode.size())) +
                      QStringLiteral(") and launched ") + game.name + QLatin1Char('.'));
        return;
    }

    optimizer.setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::LaunchingGame{game.name.toStdString()}});
    const QPointer<GameLauncher> self(this);
    appModel.play(game, extraArgs, [self](const catalogue::LaunchPhase& phase) {
        // Each report moves to the GUI thread on its own, in the order reported.
        postToOwner(self, [phase](GameLauncher& launcher) {
            launcher.sources_.optimizer.setLaunchPhase(phase);
            launcher.sources_.countdown.update(phase);
        });
    });
}

void GameLauncher::playSelectedGame(bool optimizeFirst) {
    const SteamGame* game = sources_.library.selectedGame();
    if (game == nullptr || !game->isPlayable()) return;
    play(*game, optimizeFirst);
}

void GameLauncher::playGameValue(const QVariant& appID, bool optimizeFirst) {
    const auto parsed = SteamLibrary::appIDFromValue(appID);
    if (!parsed || !*parsed) return;
    if (const SteamGame* game = sources_.library.find(**parsed)) play(*game, optimizeFirst);
}

void GameLauncher::launchFromCompanion(std::optional<std::uint32_t> requestedAppID,
                                       std::function<void(std::optional<std::string>)> done) {
    const SteamLibrary& library = sources_.library;
    const SteamGame* selected = library.selectedGame();
    const std::vector<SteamGame>& games = library.games();
    std::optional<std::uint32_t> appID = requestedAppID;
    if (!appID && selected) appID = selected->appID;
    if (!appID && !games.empty()) appID = games.front().appID;
    std::optional<model::GameProfile> profile;
    std::vector<std::string> extraArgs;
    if (appID) {
        if (const auto found = sources_.gameOverrides.find(*appID); found != sources_.gameOverrides.end()) {
            extraArgs = found->second.trimmedArgs();
            if (found->second.fillScreen) sources_.optimizer.setFillScreen(*found->second.fillScreen);
        }
        profile = effectiveProfile(*appID);
    }
    std::optional<SteamGame> fallback;
    if (selected) {
        fallback = *selected;
    } else if (!games.empty()) {
        fallback = games.front();
    }
    const QPointer<GameLauncher> self(this);
    sources_.optimizer.launchFromCompanion(
        requestedAppID, std::move(fallback), std::move(profile), std::move(extraArgs),
        [self, done = std::move(done)](const optimize::CompanionLaunchResult& result) {
            if (result.error) return done(result.error->text);
            if (self && result.game) {
                const SteamGame& game = *result.game;
                AppModel& appModel = self->sources_.appModel;
                self->sources_.library.setSelectedGameID(game.appID);
                appModel.setRunning(game);
                appModel.watchCrossOverGame(game);
                appModel.note(QStringLiteral("iPhone launched ") + game.name + QStringLiteral("."));
            }
            done(std::nullopt);
        });
}

void GameLauncher::notePlayOfRunningGame(std::uint32_t appID) {
    sources_.playtime.noteGameSeen(steamKey(appID).toStdString());
}

void GameLauncher::endPlaytimeOfRunningGame(std::uint32_t appID, bool gameSeen) {
    PlaytimeTracker& playtime = sources_.playtime;
    const std::string key = steamKey(appID).toStdString();
    if (playtime.activeSessionKey() != key) return;
    if (gameSeen) playtime.noteGameSeen(key);
    playtime.endActiveSession(false);
}

void GameLauncher::endFailedLaunch(quint32, const QString& title, const QString& reason) {
    // Nothing is coming: no window to wait for, no full screen to keep.
    sources_.countdown.cancel();
    sources_.optimizer.setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::Idle{}});
    sources_.fullScreen.exitGameCinemaFullScreen();
    showBanner(QStringLiteral("Failed to launch ") + title + QStringLiteral(": ") + reason);
}

void GameLauncher::stopRunningGame(std::function<void(const StopResult&)> done) {
    AppModel& appModel = sources_.appModel;
    // A play still waiting for its answer about Steam does not go on.
    ++playTicket_;
    playPending_ = false;
    sources_.playtime.endActiveSession(false);
    if (sources_.actions.endVerifiedSession) sources_.actions.endVerifiedSession();
    sources_.fullScreen.exitGameCinemaFullScreen();
    sources_.countdown.cancel();
    sources_.optimizer.setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::Idle{}});
    const bool nameKnown = appModel.running().has_value();
    std::optional<SteamGame> game = appModel.runningGame();
    if (!game) {
        if (const SteamGame* selected = sources_.library.selectedGame()) game = *selected;
    }
    const std::optional<QString> direct = activeDirectExecutable_;
    std::stop_source toolRun = std::exchange(toolRunStop_, std::stop_source(std::nostopstate));
    setActiveDirectExecutable(std::nullopt);

    // The launcher and the application model go with their one owner: the answer never outlives the launcher.
    appModel.stop(game, [this, direct, toolRun, nameKnown, done = std::move(done)](bool gameEnded) mutable {
        const auto finish = [nameKnown, done = std::move(done)](GameLauncher& launcher, bool ended) {
            StopResult result;
            if (ended) {
                // Wine writes the last frame-rate lines on its way out.
                QTimer::singleShot(launcher.sources_.machine.telemetryAfterStop, &launcher, [&launcher] {
                    if (launcher.sources_.actions.refreshTelemetry) launcher.sources_.actions.refreshTelemetry();
                });
            } else if (!nameKnown) {
                result = StopError{};
            }
            if (done) done(result);
        };
        // A program the tool runs is ended by its run, never by its name, which other bottles' programs may share.
        if (toolRun.request_stop()) return finish(*this, true);
        const std::function<bool(const std::vector<std::string>&)>& stopPrograms = sources_.machine.stopPrograms;
        if (!direct || direct->isEmpty() || !stopPrograms) return finish(*this, gameEnded);
        inBackground(
            this, [stop = stopPrograms, name = direct->toStdString()] { return stop({name}); },
            [gameEnded, finish = std::move(finish)](GameLauncher& launcher, bool programEnded) {
                finish(launcher, programEnded || gameEnded);
            });
    });
}

void GameLauncher::setActiveDirectExecutable(std::optional<QString> name) {
    publishValue(this, activeDirectExecutable_, std::move(name), &GameLauncher::activeDirectExecutableChanged);
}

}  // namespace tolvane::app::launch
