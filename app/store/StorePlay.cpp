// The store's play path for Steam games: the refusals, the launch plan, the trackers it opens and the two
// launch roads (the optimizer's, with the tuned profile written first, and the application model's).
#include "app/store/TolvaneStore.h"

#include <QPointer>

#include "app/crossover/GameProcesses.h"
#include "app/model/Background.h"
#include "core/catalogue/LaunchPlan.h"

namespace tolvane::app {

namespace {

QString steamKey(std::uint32_t appID) { return QStringLiteral("steam:") + QString::number(appID); }

}  // namespace

std::optional<catalogue::ResolvedLaunchPlan> TolvaneStore::resolvedLaunchPlan(std::uint32_t appID) const {
    const std::optional<model::GameProfile>& baseline = optimizer_.profile();
    if (!baseline) return std::nullopt;
    catalogue::LaunchPlanInputs inputs;
    inputs.appID = appID;
    inputs.baseline = *baseline;
    inputs.globalPictureMode = pictureMode_;
    inputs.globalFillScreen = optimizer_.fillScreen();
    if (const auto found = gameOverrides_.find(appID); found != gameOverrides_.end()) inputs.override = found->second;
    inputs.ramGiB = machine_.hostSnapshot().memoryGB;
    inputs.panelPixelResolution = machine_.panelPixelResolution().toStdString();
    return catalogue::resolveLaunchPlan(inputs);
}

std::optional<model::GameProfile> TolvaneStore::effectiveProfile(std::uint32_t appID) const {
    const auto plan = resolvedLaunchPlan(appID);
    if (!plan) return std::nullopt;
    return plan->profile;
}

void TolvaneStore::play(const SteamGame& game, bool optimizeFirst) {
    if (optimizer_.launching() || playPending_) return;
    if (!game.isPlayable()) {
        setBannerNotice(game.name + QStringLiteral(" is still downloading in Steam."));
        return;
    }
    if (sources_.isOnline && !sources_.isOnline()) {
        const auto verdict = sources_.offlineVerdict ? sources_.offlineVerdict(game.appID) : std::nullopt;
        if (verdict == offline::OfflineVerdict::OnlineOnly) {
            setBannerNotice(QStringLiteral("You are offline — ") + game.name +
                            QStringLiteral(" requires an internet connection to play."));
            appModel_.note(QStringLiteral("Blocked launch of online-only game ") + game.name +
                           QStringLiteral(" while offline."));
            return;
        }
    }

    library_.setSelectedGameID(game.appID);
    optimizer_.setSelectedGame(game);

    const std::optional<catalogue::ResolvedLaunchPlan> plan = resolvedLaunchPlan(game.appID);
    std::vector<std::string> extraArgs;
    if (plan) {
        extraArgs = plan->extraArgs;
        optimizer_.setFillScreen(plan->fillScreen);
        applyGraphicsSettingsToBottle(plan->backend);
    } else if (const auto found = gameOverrides_.find(game.appID); found != gameOverrides_.end()) {
        extraArgs = found->second.trimmedArgs();
    }

    // Whether Steam already runs is a walk of the process table: it is asked off the GUI thread, and the launch
    // goes on when the answer is back, unless a stop came first.
    const std::uint64_t ticket = ++playTicket_;
    playPending_ = true;
    const std::function<bool()> steamRuns = appModel_.isCrossOver() ? sources_.isSteamRunning : nullptr;
    inBackground(
        this, [steamRuns] { return steamRuns && steamRuns(); },
        [ticket, game, optimizeFirst, plan, extraArgs = std::move(extraArgs)](TolvaneStore& store,
                                                                              bool steamAlreadyRunning) mutable {
            if (ticket != store.playTicket_) return;
            store.playPending_ = false;
            store.startLaunch(game, optimizeFirst, plan, std::move(extraArgs), steamAlreadyRunning);
        });
}

void TolvaneStore::startLaunch(const SteamGame& game, bool optimizeFirst,
                               const std::optional<catalogue::ResolvedLaunchPlan>& plan,
                               std::vector<std::string> extraArgs, bool steamAlreadyRunning) {
    // Steam may take its time, or never start the game: the application model's watch tells when it runs.
    playtime_.beginSession(steamKey(game.appID).toStdString(), launch::PlaytimeTracker::GameRuns::notYetSeen);
    launchCountdown_.beginSteamLaunch(game, steamAlreadyRunning);
    if (fullScreen_.autoFullScreenClassicGames()) {
        // The executables the runtime watches for the game, then its name: whichever its window is found by.
        std::vector<std::string> tokens = CrossOverEngine::processNames(game);
        tokens.push_back(game.name.toStdString());
        fullScreen_.scheduleAutoFullScreenForClassicLaunch(tokens, game.name);
    }

    if (optimizeFirst && plan && optimizer_.target(game.appID)) {
        appModel_.setRunning(game);
        optimizer_.applyAndLaunch(plan->profile, extraArgs, true);
        appModel_.watchCrossOverGame(game);
        appModel_.note(QStringLiteral("Optimized (") +
                       QString::fromUtf8(catalogue::title(pictureMode_).data(),
                                         static_cast<qsizetype>(catalogue::title(pictureMode_).size())) +
                       QStringLiteral(") and launched ") + game.name + QLatin1Char('.'));
        return;
    }

    optimizer_.setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::LaunchingGame{game.name.toStdString()}});
    const QPointer<TolvaneStore> store(this);
    appModel_.play(game, extraArgs, [store](const catalogue::LaunchPhase& phase) {
        // Each report moves to the GUI thread on its own, in the order reported.
        postToOwner(store, [phase](TolvaneStore& s) {
            s.optimizer_.setLaunchPhase(phase);
            s.launchCountdown_.update(phase);
        });
    });
}

void TolvaneStore::playSelectedGame(bool optimizeFirst) {
    const SteamGame* game = library_.selectedGame();
    if (game == nullptr || !game->isPlayable()) return;
    play(*game, optimizeFirst);
}

void TolvaneStore::playGameValue(const QVariant& appID, bool optimizeFirst) {
    const auto parsed = SteamLibrary::appIDFromValue(appID);
    if (!parsed || !*parsed) return;
    if (const SteamGame* game = library_.find(**parsed)) play(*game, optimizeFirst);
}

void TolvaneStore::notePlayOfRunningGame(std::uint32_t appID) { playtime_.noteGameSeen(steamKey(appID).toStdString()); }

void TolvaneStore::endPlaytimeOfRunningGame(std::uint32_t appID, bool gameSeen) {
    const std::string key = steamKey(appID).toStdString();
    if (playtime_.activeSessionKey() != key) return;
    if (gameSeen) playtime_.noteGameSeen(key);
    playtime_.endActiveSession(false);
}

}  // namespace tolvane::app
