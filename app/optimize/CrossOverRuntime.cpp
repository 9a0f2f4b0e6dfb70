/*
 * Connects the optimizer's runtime interface to the CrossOver engine, the settings writers and the
 * benchmark. The runtime class keeps no state of its own: its methods ask the engine at the time
 * of the call, so a change of bottle needs no new runtime object. A settings write takes its
 * target from target() and passes it to apply(), which gathers fresh facts for that write. A
 * launch translates the engine's outcome into the optimizer's own ending before the caller hears
 * it.
 */
#include "app/optimize/CrossOverRuntime.h"

#include <QCoreApplication>
#include <QThread>

#include "app/crossover/Bottles.h"
#include "app/crossover/DisplayFacts.h"
#include "app/crossover/GameProcesses.h"
#include "app/crossover/LaunchWorker.h"
#include "app/crossover/steam/ChosenBottleSteam.h"
#include "app/platform/windows/SystemWindowService.h"
#include "core/benchmark/Benchmark.h"
#include "core/catalogue/GameCatalog.h"
#include "core/profile/ProfileEngine.h"

namespace tolvane::app::optimize {

namespace {

// Goes by the process names the catalogue knows for the app id, since a settings target is not a
// full game record. It serves both the runtime and the facts given to the settings writer, so the
// two agree on whether a game runs.
bool isTargetRunning(const SettingsTarget& target) {
    return CrossOverEngine::isGameRunning(catalogue::knownProcessNames(target.appID));
}

// The screen that shows or will show a game with these processes, in the size the bottle draws at.
std::optional<patchers::PixelSize> gameScreen(const std::vector<std::string>& processNames) {
    return CrossOverEngine::targetScreenDimensions(*platform::systemWindowService(), processNames,
                                                   CrossOverEngine::isBottleRetinaModeEnabled());
}

// Without an application object the answer is false, so crossOverApplyFacts then takes the main
// screen.
bool onGuiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

LaunchEnding endingOf(CrossOverEngine::LaunchEnd::Outcome outcome) {
    switch (outcome) {
    case CrossOverEngine::LaunchEnd::Outcome::running: return LaunchEnding::running;
    case CrossOverEngine::LaunchEnd::Outcome::failed: return LaunchEnding::failed;
    case CrossOverEngine::LaunchEnd::Outcome::stopped: return LaunchEnding::stopped;
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case CrossOverEngine::LaunchEnd::Outcome::superseded: break;
    }
    return LaunchEnding::superseded;
}

class CrossOverRuntime : public OptimizerRuntime {
public:
    std::vector<SteamGame> games() override { return CrossOverEngine::games(); }
    std::vector<std::string> processNames(const SteamGame& game) override {
        return CrossOverEngine::processNames(game);
    }
    std::optional<patchers::PixelSize> targetScreenDimensions(const std::vector<std::string>& processNames) override {
        return gameScreen(processNames);
    }
    std::optional<SettingsTarget> target(std::uint32_t appID) override {
        return settingsTarget(appID, CrossOverEngine::bottleURL(), CrossOverEngine::discoverWindowsUser());
    }
    patchers::FileWriteReport apply(const model::GameProfile& profile, const SettingsTarget& target,
                                    const ApplyOptions& options) override {
        // The facts are built for this one write, so the memory size and the callbacks are never
        // older than the call.
        return applyProfile(profile, target, options, crossOverApplyFacts());
    }
    bool isGameRunning(const SettingsTarget& target) override { return isTargetRunning(target); }
    bool isGameRunning(const SteamGame& game) override { return CrossOverEngine::isGameRunning(game); }
    bool steamExecutableExists() override {
        // With an error code the check does not throw on a file system error; an unreadable path
        // counts as no Steam.
        std::error_code error;
        return std::filesystem::exists(CrossOverEngine::steamExecutable(), error);
    }
    void launch(std::uint32_t appID, const std::string& gameName, const std::vector<std::string>& expectedProcesses,
                const std::vector<std::string>& extraArgs, PhaseCallback onPhase, LogCallback log,
                EndCallback onEnded) override {
        CrossOverEngine::LaunchCallbacks callbacks{std::move(onPhase), std::move(log), nullptr};
        // An empty callback has to stay empty. Wrapped in the lambda it would look set, and
        // calling it at the end of the launch would throw std::bad_function_call.
        if (onEnded) {
            callbacks.onEnded = [onEnded = std::move(onEnded)](const CrossOverEngine::LaunchEnd& end) {
                onEnded(endingOf(end.outcome));
            };
        }
        CrossOverEngine::launch(CrossOverEngine::LaunchRequest{appID, gameName, expectedProcesses, extraArgs},
                                std::move(callbacks));
    }
    std::uint64_t launchGeneration() override { return CrossOverEngine::launchGeneration().current(); }
    std::pair<model::BenchmarkReport, model::GameProfile> benchmark() override {
        model::BenchmarkReport report =
            benchmark::runBenchmark(benchmark::BenchmarkOptions::clamped(55, 268'435'456, 3));
        // The profile is derived from the report before the report is moved into the result.
        model::GameProfile profile = profile::makeProfile(report, std::nullopt);
        return {std::move(report), std::move(profile)};
    }
};

}  // namespace

std::shared_ptr<OptimizerRuntime> crossOverRuntime() { return std::make_shared<CrossOverRuntime>(); }

// The screen, retina mode and running checks are callbacks, evaluated when the writer asks and on
// the thread it asks from; the memory size is read once, here.
ApplyFacts crossOverApplyFacts() {
    ApplyFacts facts;
    // On the GUI thread the game's own screen; on a worker thread the main screen, which needs no window list.
    facts.screenSize = [](const SettingsTarget& target) {
        if (onGuiThread()) return gameScreen(catalogue::knownProcessNames(target.appID));
        return CrossOverEngine::mainDisplayPixelDimensions(*platform::systemWindowService(),
                                                           CrossOverEngine::isBottleRetinaModeEnabled());
    };
    facts.bottleRetinaModeEnabled = [] { return CrossOverEngine::isBottleRetinaModeEnabled(); };
    facts.isGameRunning = isTargetRunning;
    facts.ramGiB = installedMemoryGiB();
    return facts;
}

}  // namespace tolvane::app::optimize
