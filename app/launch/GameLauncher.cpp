// The play road of Steam games from every source (the guard, the refusals, the launch plan, the trackers it opens
// and the launch roads), the companion's launch and the stop.
#include "app/launch/GameLauncher.h"

#include <QPointer>
#include <QTimer>

#include <utility>

#include "app/cinema/GameFullScreenController.h"
#include "app/crossover/GameProcesses.h"
#include "app/engine/AppModel.h"
#include "app/host/MachineFacts.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/PlayRefusal.h"
#include "app/library/SteamLibrary.h"
#include "app/modelbase/PublishedValue.h"
#include "app/optimize/OptimizerModel.h"
#include "app/threads/Background.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::launch {

namespace {

// Opening, noting and ending a play-time session all build their key here, which is what lets
// endPlaytimeOfRunningGame compare it with the active one. App 620 gives "steam:620".
QString steamKey(std::uint32_t appID) { return QStringLiteral("steam:") + QString::number(appID); }

// Built in one place so the banner on the Mac and the answer sent to a companion carry the same
// words.
QString offlineRefusal(const SteamGame& game) {
    return QStringLiteral("You are offline — ") + game.name +
           QStringLiteral(" requires an internet connection to play.");
}

}  // namespace

// The sources are moved into the member first, and the connections below go through it. The
// optimizer's signal is passed straight on as launchUnderWayChanged because launchUnderWay() is
// partly the optimizer's own state.
GameLauncher::GameLauncher(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {
    connect(&sources_.optimizer, &optimize::OptimizerModel::launchingChanged, this,
            &GameLauncher::launchUnderWayChanged);
    // The application model reports by app id when a game is seen, ends or fails to launch. These
    // slots carry that to the play-time session, the countdown and the full screen, which the
    // launch roads opened earlier.
    connect(&sources_.appModel, &AppModel::runningGameSeen, this, &GameLauncher::notePlayOfRunningGame);
    connect(&sources_.appModel, &AppModel::runningEnded, this, &GameLauncher::endPlaytimeOfRunningGame);
    connect(&sources_.appModel, &AppModel::launchFailed, this, &GameLauncher::endFailedLaunch);
}

void GameLauncher::showBanner(const QString& notice) const {
    if (sources_.actions.showBanner) sources_.actions.showBanner(notice);
}

// Only gathers inputs for the resolver and changes nothing, so it can be asked at any time. The
// tuned profile is the one required input. A game without an override leaves that input at its
// default.
std::optional<catalogue::ResolvedLaunchPlan> GameLauncher::resolvedLaunchPlan(std::uint32_t appID) const {
    const std::optional<model::GameProfile>& baseline = sources_.optimizer.profile();
    if (!baseline) return std::nullopt;
    catalogue::LaunchPlanInputs inputs;
    inputs.appID = appID;
    inputs.baseline = *baseline;
    inputs.globalPictureMode = sources_.pictureMode;
    // Read live from the optimizer, so a caller that changes the fill-screen choice must do so
    // before asking for a plan.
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

// Two stretches make up a launch: the wait for the answer about Steam, held in playPending_, and
// the optimizer's own launching. Either one alone refuses a new play.
bool GameLauncher::launchUnderWay() const { return sources_.optimizer.launching() || playPending_; }

void GameLauncher::setPlayPending(bool pending) {
    // The signal goes out only when the pending flag itself changes. The combined state may still
    // be the same, for instance when the optimizer is launching too, so receivers should read
    // launchUnderWay() again.
    if (playPending_ == pending) return;
    playPending_ = pending;
    emit launchUnderWayChanged();
}

bool GameLauncher::refusedOffline(const SteamGame& game) {
    const Machine& machine = sources_.machine;
    // Without a way to ask, the machine counts as online and nothing is refused.
    if (!machine.isOnline || machine.isOnline()) return false;
    const auto verdict = machine.offlineVerdict ? machine.offlineVerdict(game.appID) : std::nullopt;
    // An empty verdict does not equal OnlineOnly, so a game the catalogue says nothing about may
    // start offline. Only an explicit verdict blocks it.
    if (verdict != offline::OfflineVerdict::OnlineOnly) return false;
    showBanner(offlineRefusal(game));
    sources_.appModel.note(QStringLiteral("Blocked launch of online-only game ") + game.name +
                           QStringLiteral(" while offline."));
    return true;
}

void GameLauncher::whenSteamAnswers(std::function<void(GameLauncher&, bool steamAlreadyRunning)> then,
                                    std::function<void()> stopped) {
    // Whether Steam already runs is a walk of the process table: it is asked off the GUI thread, and the launch
    // goes on when the answer is back, unless a stop came first.
    const std::uint64_t ticket = ++playTicket_;
    // Raised before the background work is queued, so a second play that arrives while Steam is
    // being looked for is turned away by launchUnderWay().
    setPlayPending(true);
    // The engine is checked here, on the calling thread, and the background task gets only a copy
    // of the function. With another engine the function is empty and the answer is false without a
    // walk.
    const std::function<bool()> steamRuns = sources_.appModel.isCrossOver() ? sources_.machine.isSteamRunning : nullptr;
    inBackground(
        this, [steamRuns] { return steamRuns && steamRuns(); },
        [ticket, then = std::move(then), stopped = std::move(stopped)](GameLauncher& launcher,
                                                                       bool steamAlreadyRunning) {
            // A stop moves the ticket on: a play that took ticket 5 finds 6 here and gives up. The
            // pending flag is left alone on this path, because the stop has already cleared it and
            // a newer play may have raised it again.
            if (ticket != launcher.playTicket_) {
                if (stopped) stopped();
                return;
            }
            launcher.setPlayPending(false);
            then(launcher, steamAlreadyRunning);
        });
}

void GameLauncher::play(const SteamGame& game, bool optimizeFirst) {
    startSteamGame(game, optimizeFirst ? Road::optimisedWithPlan : Road::plain);
}

void GameLauncher::launchFromTour(const SteamGame& game) { startSteamGame(game, Road::tunedProfile); }

// Both the profile and the selected game are checked first, since the selected game is
// dereferenced right after.
void GameLauncher::launchSelectedWithTunedProfile() {
    const optimize::OptimizerModel& optimizer = sources_.optimizer;
    if (!optimizer.profile() || !optimizer.selectedGame()) return;
    startSteamGame(*optimizer.selectedGame(), Road::tunedProfile);
}

// The checks run before anything is changed: a refused game is not selected and leaves the
// fill-screen choice and the bottle's graphics as they were.
void GameLauncher::startSteamGame(const SteamGame& game, Road road) {
    // Turned away without a banner, so a repeated click during a launch has no visible effect.
    if (launchUnderWay()) return;
    if (const std::optional<std::string> refusal = playRefusal(game)) {
        showBanner(QString::fromStdString(*refusal));
        return;
    }
    if (refusedOffline(game)) return;

    sources_.library.select(game);

    // The tuned-profile road takes the optimizer's own profile as it stands: no plan, no extra arguments.
    std::optional<catalogue::ResolvedLaunchPlan> plan;
    std::vector<std::string> extraArgs;
    if (road != Road::tunedProfile) {
        plan = resolvedLaunchPlan(game.appID);
        if (plan) {
            extraArgs = plan->extraArgs;
            // The plan may carry the game's own override, so its choice is written back to the
            // optimizer before the launch. This and the graphics change below come before the
            // question about Steam, so a stop during that wait does not undo them.
            sources_.optimizer.setFillScreen(plan->fillScreen);
            if (sources_.actions.applyGraphicsToBottle) sources_.actions.applyGraphicsToBottle(plan->backend);
        } else if (const auto found = sources_.gameOverrides.find(game.appID); found != sources_.gameOverrides.end()) {
            // Without a tuned profile there is no plan, but the arguments the user set for this
            // game still apply.
            extraArgs = found->second.trimmedArgs();
        }
    }

    // The game, plan and arguments are captured by value: the caller's reference may no longer be
    // valid when the answer comes back.
    whenSteamAnswers(
        [game, road, plan, extraArgs = std::move(extraArgs)](GameLauncher& launcher, bool steamAlreadyRunning) mutable {
            launcher.startLaunch(game, road, plan, std::move(extraArgs), steamAlreadyRunning);
        });
}

// startLaunch calls this before the game is started, the companion's road only after its launch
// has succeeded.
void GameLauncher::openSteamTrackers(const SteamGame& game, bool steamAlreadyRunning) {
    cinema::GameFullScreenController& fullScreen = sources_.fullScreen;
    // Steam may take its time, or never start the game: the application model's watch tells when it runs.
    sources_.playtime.beginSession(steamKey(game.appID).toStdString(), PlaytimeTracker::GameRuns::notYetSeen);
    sources_.countdown.beginSteamLaunch(game, steamAlreadyRunning);
    // The full-screen watch is armed only when the user's setting asks for it; the session and the
    // countdown start regardless.
    if (fullScreen.autoFullScreenClassicGames()) {
        // The executables the runtime watches for the game, then its name: whichever its window is found by.
        std::vector<std::string> tokens = CrossOverEngine::processNames(game);
        tokens.push_back(game.name.toStdString());
        fullScreen.scheduleAutoFullScreenForClassicLaunch(tokens, game.name);
    }
}

void GameLauncher::watchLaunchedGame(const SteamGame& game) {
    AppModel& appModel = sources_.appModel;
    appModel.setRunning(game);
    appModel.watchCrossOverGame(game);
}

// Reached only through whenSteamAnswers, on the GUI thread with the pending flag already lowered.
// The trackers open before a road is taken, so the countdown is running when the first phase
// report arrives.
void GameLauncher::startLaunch(const SteamGame& game, Road road,
                               const std::optional<catalogue::ResolvedLaunchPlan>& plan,
                               std::vector<std::string> extraArgs, bool steamAlreadyRunning) {
    optimize::OptimizerModel& optimizer = sources_.optimizer;
    AppModel& appModel = sources_.appModel;
    openSteamTrackers(game, steamAlreadyRunning);

    if (road == Road::tunedProfile) {
        // The profile is looked up again here because the tour can launch without one. In that
        // case the optimizer prepares the game itself, and the game is marked running only if no
        // refusal comes back.
        if (optimizer.profile()) {
            appModel.setRunning(game);
            optimizer.applyAndLaunch(std::nullopt, {}, true);
            appModel.watchCrossOverGame(game);
            return;
        }
        // A refusal reaches the user through the optimizer's message.
        if (!optimizer.prepareAndLaunch(game, false)) watchLaunchedGame(game);
        return;
    }

    // The one choice between the two roads: the optimizer's, with the tuned profile written first, when there is
    // a profile and the game has a settings file to write; else the application model's.
    if (road == Road::optimisedWithPlan && plan && optimizer.target(game.appID)) {
        // Marked running before the optimizer starts its work, and watched only after the launch
        // has been handed over.
        appModel.setRunning(game);
        optimizer.applyAndLaunch(plan->profile, extraArgs, true);
        appModel.watchCrossOverGame(game);
        // The title is a string view with no promised terminating zero, so its length is passed
        // along when the text is built below.
        const std::string_view mode = catalogue::title(sources_.pictureMode);
        appModel.note(QStringLiteral("Optimized (") +
                      QString::fromUtf8(mode.data(), static_cast<qsizetype>(mode.size())) +
                      QStringLiteral(") and launched ") + game.name + QLatin1Char('.'));
        return;
    }

    // Set by hand so that a phase shows at once, before the application model sends its first
    // report.
    optimizer.setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::LaunchingGame{game.name.toStdString()}});
    // Phase reports can arrive after the launcher is gone, so the callback holds a guarded pointer
    // instead of this.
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
    // The result has two layers: the outer one is empty for an unusable value, the inner one for a
    // value that names no game, such as null. Playing needs a real id, so both are checked before
    // the double dereference.
    const auto parsed = SteamLibrary::appIDFromValue(appID);
    if (!parsed || !*parsed) return;
    if (const SteamGame* game = sources_.library.find(**parsed)) play(*game, optimizeFirst);
}

// Each refusal is answered through `done` before this returns. Past the refusals, `done` is called
// either when the optimizer's launch reports back or when a stop overtakes the wait for Steam.
void GameLauncher::launchFromCompanion(std::optional<std::uint32_t> requestedAppID,
                                       std::function<void(std::optional<optimize::LaunchError>)> done) {
    using optimize::LaunchError;
    const SteamLibrary& library = sources_.library;
    optimize::OptimizerModel& optimizer = sources_.optimizer;
    const std::vector<SteamGame>& games = library.games();
    std::optional<std::uint32_t> appID = requestedAppID;
    if (!appID && library.selectedGame()) appID = library.selectedGame()->appID;
    if (!appID && !games.empty()) appID = games.front().appID;
    std::optional<model::GameProfile> profile;
    std::vector<std::string> extraArgs;
    if (appID) {
        if (const auto found = sources_.gameOverrides.find(*appID); found != sources_.gameOverrides.end()) {
            extraArgs = found->second.trimmedArgs();
            // Kept even when the launch is then refused.
            if (found->second.fillScreen) optimizer.setFillScreen(*found->second.fillScreen);
        }
        // Resolved after the fill-screen write above, because the plan reads the optimizer's
        // current choice.
        profile = effectiveProfile(*appID);
    }

    // Holds `done` by reference, so it may be used only while this call runs. The callbacks
    // further down capture their own copies.
    const auto refuse = [&done](int code, std::string text) { done(LaunchError{code, std::move(text), std::nullopt}); };
    if (launchUnderWay()) {
        return refuse(LaunchError::kLaunchInProgress,
                      text::platformWording("A game launch is already in progress on the Mac."));
    }
    // A named game must be one of the library's; without a name the optimizer's game, else the selection, else the
    // first game.
    const SteamGame* game = nullptr;
    if (requestedAppID) {
        game = library.find(*requestedAppID);
    } else if (optimizer.selectedGame()) {
        game = &*optimizer.selectedGame();
    } else if (library.selectedGame()) {
        game = library.selectedGame();
    } else if (!games.empty()) {
        game = &games.front();
    }
    if (!game) {
        return refuse(LaunchError::kNoSuchGame, text::platformWording("Requested game is not installed on the Mac."));
    }
    if (std::optional<std::string> text = playRefusal(*game)) {
        return refuse(LaunchError::kStillDownloading, std::move(*text));
    }
    // Steam's executable is checked on this road so that the device gets a definite answer;
    // startSteamGame makes no such check.
    if (!optimizer.runtime()->steamExecutableExists()) {
        return refuse(LaunchError::kSteamNotReady,
                      text::platformWording("CrossOver's Steam bottle is not ready on the Mac."));
    }
    // refusedOffline also shows the banner and writes the log line on the Mac. The device gets the
    // same sentence, with code 0.
    if (refusedOffline(*game)) return refuse(0, offlineRefusal(*game).toStdString());

    // The game is copied into the callback because the pointer above reaches into a model that may
    // change during the wait. Both callbacks hold a copy of `done`, and only one of them runs.
    whenSteamAnswers(
        [game = *game, profile = std::move(profile), extraArgs = std::move(extraArgs), done](
            GameLauncher& launcher, bool steamAlreadyRunning) mutable {
            const QPointer<GameLauncher> self(&launcher);
            launcher.sources_.optimizer.writeAndLaunchUnattended(
                game, std::move(profile), std::move(extraArgs),
                [self, game, steamAlreadyRunning, done = std::move(done)](std::optional<LaunchError> error) {
                    // A failed launch has opened no trackers yet, so there is nothing to close
                    // before the error is passed on.
                    if (error) return done(std::move(error));
                    // If the launcher is gone by now the trackers are skipped, but the device
                    // still hears that the game started.
                    if (self) {
                        self->openSteamTrackers(game, steamAlreadyRunning);
                        self->sources_.library.setSelectedGameID(game.appID);
                        self->watchLaunchedGame(game);
                        self->sources_.appModel.note(QStringLiteral("iPhone launched ") + game.name +
                                                     QStringLiteral("."));
                    }
                    done(std::nullopt);
                });
        },
        [done] { done(optimize::launchStopped()); });
}

void GameLauncher::notePlayOfRunningGame(std::uint32_t appID) {
    sources_.playtime.noteGameSeen(steamKey(appID).toStdString());
}

void GameLauncher::endPlaytimeOfRunningGame(std::uint32_t appID, bool gameSeen) {
    PlaytimeTracker& playtime = sources_.playtime;
    const std::string key = steamKey(appID).toStdString();
    // A late ending must not close another game's session: when game 620 ends while "steam:440" is
    // active, the keys differ and nothing happens.
    if (playtime.activeSessionKey() != key) return;
    // Noted before the session is closed, because a session earns credit only once its game has
    // been seen.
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

// Trackers and published state are cleared at once, while the processes are ended afterwards and
// reported through `done`. What the later steps need is therefore copied into locals before it is
// cleared.
void GameLauncher::stopRunningGame(std::function<void(const StopResult&)> done) {
    AppModel& appModel = sources_.appModel;
    // A play still waiting for its answer about Steam does not go on.
    ++playTicket_;
    // Cleared here because the waiting play, finding its ticket out of date, returns without
    // touching the flag.
    setPlayPending(false);
    sources_.playtime.endActiveSession(false);
    if (sources_.actions.endVerifiedSession) sources_.actions.endVerifiedSession();
    sources_.fullScreen.exitGameCinemaFullScreen();
    sources_.countdown.cancel();
    sources_.optimizer.setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::Idle{}});
    // Taken before the stop is asked for, so the result depends on what was known when the user
    // stopped.
    const bool nameKnown = appModel.running().has_value();
    std::optional<SteamGame> game = appModel.runningGame();
    if (!game) {
        // With no running game known, the selected one is the best guess at what to end.
        if (const SteamGame* selected = sources_.library.selectedGame()) game = *selected;
    }
    const std::optional<QString> direct = activeDirectExecutable_;
    // The member is left with an empty stop source, so a second stop cannot reach the same run
    // through it. When no tool run was under way the copy is empty too, and its request_stop()
    // returns false, which leads on to ending the program by name.
    std::stop_source toolRun = std::exchange(toolRunStop_, std::stop_source(std::nostopstate));
    setActiveDirectExecutable(std::nullopt);

    // The launcher and the application model go with their one owner: the answer never outlives the launcher.
    appModel.stop(game, [this, direct, toolRun, nameKnown, done = std::move(done)](bool gameEnded) mutable {
        const auto finish = [nameKnown, done = std::move(done)](GameLauncher& launcher, bool ended) {
            StopResult result;
            // An error needs both conditions: nothing ended and no name known. With a known name
            // the result stays at its default even if nothing ended.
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
        // Without a direct launch's executable, or a way to stop programs, the application model's
        // answer is final.
        if (!direct || direct->isEmpty() || !stopPrograms) return finish(*this, gameEnded);
        inBackground(
            this, [stop = stopPrograms, name = direct->toStdString()] { return stop({name}); },
            [gameEnded, finish = std::move(finish)](GameLauncher& launcher, bool programEnded) {
                // Either success is enough: if the program was asked to end but the application
                // model found nothing, the stop still counts as done.
                finish(launcher, programEnded || gameEnded);
            });
    });
}

// Set the member through here, not directly, so that the change signal goes with it.
void GameLauncher::setActiveDirectExecutable(std::optional<QString> name) {
    publishValue(this, activeDirectExecutable_, std::move(name), &GameLauncher::activeDirectExecutableChanged);
}

}  // namespace tolvane::app::launch
