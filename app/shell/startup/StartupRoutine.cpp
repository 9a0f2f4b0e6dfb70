/*
 * Carries out the plan from planStartup as a chain of callbacks and single-shot timers, so no step
 * blocks the GUI thread. The normal road bootstraps, then either benchmarks and launches or
 * settles the tour. The verification road bootstraps, reports the bottle, launches the game and
 * polls it until a result line and an exit status end the run. Outside effects go through the
 * services, and progress is passed as arguments from step to step, not kept in fields.
 */
#include "app/shell/startup/StartupRoutine.h"

#include <QTimer>

#include <algorithm>

#include "app/shell/startup/LiveVerifyLines.h"
#include "core/patchers/BottleConfigPatcher.h"

namespace tolvane::app::startup {

StartupRoutine::StartupRoutine(StartupServices services, StartupTiming timing, QObject* parent)
    : QObject(parent), services_(std::move(services)), timing_(timing) {}

void StartupRoutine::after(std::chrono::milliseconds delay, std::function<void()> step) {
    // With this object as the timer's context, a step still waiting is dropped when the routine is
    // destroyed.
    QTimer::singleShot(delay, this, std::move(step));
}

void StartupRoutine::run(const AutomationSettings& settings, bool tutorialCompleted) {
    const StartupPlan plan = planStartup(settings, tutorialCompleted);
    switch (plan.road) {
    // This is emitted inside run itself, so a listener must be connected before the call.
    case StartupPlan::Road::screenshots: emit finished(); return;
    // The dereference relies on planStartup choosing this road only when the id has a value.
    case StartupPlan::Road::liveVerification: startVerification(*settings.liveVerifyAppID); return;
    case StartupPlan::Road::normal: startNormal(plan); return;
    }
}

void StartupRoutine::startNormal(const StartupPlan& plan) {
    if (plan.selectRemotePage) services_.selectRemotePage();
    // The plan is captured by copy because run's local may be gone when the bootstrap completes;
    // the routine itself must still exist by then.
    services_.bootstrap([this, plan] {
        if (plan.autoLaunch) {
            startAutoLaunch();
            return;
        }
        if (plan.showTutorial) services_.showTutorial();
        emit finished();
    });
}

void StartupRoutine::startAutoLaunch() {
    services_.reloadGames([this] {
        services_.runBenchmark();
        pollBenchmark(0);
    });
}

// Waits while the benchmark measures, at most the poll limit; any end state then launches the same way.
void StartupRoutine::pollBenchmark(int polls) {
    // With the default timing, 400 polls of 150 ms cap the wait at about 60 seconds. A benchmark
    // that is not measuring at poll 0 leads straight to the launch.
    if (polls < timing_.maxBenchmarkPolls && services_.isMeasuring()) {
        after(timing_.benchmarkPoll, [this, polls] { pollBenchmark(polls + 1); });
        return;
    }
    services_.launchWithTunedProfile();
    emit finished();
}

void StartupRoutine::startVerification(std::uint32_t appID) {
    services_.bootstrap([this, appID] {
        services_.applyGraphicsSettings();
        // The settings are written in the background, so the pause gives them time to land before
        // the configuration is read back.
        after(timing_.settle, [this, appID] { reportBottleAndLaunch(appID); });
    });
}

void StartupRoutine::reportBottleAndLaunch(std::uint32_t appID) {
    BottleLineFacts facts;
    // Each state from a read of its own: the background write may still be landing between the two.
    if (const auto config = services_.readBottleConfig()) {
        facts.graphics = patchers::BottleConfigPatcher::readGraphicsState(*config);
    }
    if (const auto config = services_.readBottleConfig()) {
        facts.hud = patchers::BottleConfigPatcher::readHUDState(*config);
    }
    facts.steamAccount = services_.signedInSteamAccount();
    const std::vector<SteamGame> games = services_.games();
    facts.bottleName = services_.bottleName();
    facts.gameCount = games.size();
    services_.printLine(bottleLine(facts));

    const auto found =
        std::find_if(games.begin(), games.end(), [appID](const SteamGame& game) { return game.appID == appID; });
    if (found == games.end()) {
        services_.printLine(notFoundLine(appID, games));
        // Status 1 means the id is not in the library. The return is needed because the exit
        // request can come back to its caller.
        end(1);
        return;
    }
    const SteamGame game = *found;
    services_.printLine(startingLine(game));
    // Flushed before the launch so that a reader of the output sees these lines without waiting
    // for the first tick.
    services_.flush();
    services_.play(game);
    watch(game, 0);
}

void StartupRoutine::watch(const SteamGame& game, int tick) {
    after(timing_.tick, [this, game, tick] {
        const bool running = services_.isGameRunning(game);
        services_.printLine(tickLine(tick, running, services_.launchPhaseLabel(), services_.onScreenWineWindowCount()));
        services_.flush();
        if (running) {
            // Once seen running, the game gets the grace period before it is stopped. The status
            // is 0 whatever stopGame answers; that answer appears only in the result line.
            after(timing_.grace, [this, game] {
                services_.printLine(resultLine(true, services_.stopGame(game)));
                end(0);
            });
            return;
        }
        // Ticks count from 0, so the default limit of 24 gives up at tick 23, about 36 seconds
        // after the launch. The stop is still attempted, and status 2 marks a game never seen
        // running.
        if (tick + 1 >= timing_.maxTicks) {
            services_.printLine(resultLine(false, services_.stopGame(game)));
            end(2);
            return;
        }
        watch(game, tick + 1);
    });
}

void StartupRoutine::end(int status) {
    services_.flush();
    services_.exitProcess(status);
}

}  // namespace tolvane::app::startup
