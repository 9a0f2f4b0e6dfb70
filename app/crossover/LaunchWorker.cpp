#include "app/crossover/LaunchWorker.h"

#include <memory>
#include <optional>

#include "app/crossover/GameProcesses.h"
#include "app/crossover/StallDialog.h"
#include "app/platform/process/Executable.h"
#include "app/platform/process/OutputFile.h"
#include "app/threads/Quitting.h"
#include "core/catalogue/GameCatalog.h"
#include "core/telemetry/ProcessMatcher.h"
#include "core/text/AsciiCase.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::CrossOverEngine {

namespace {

using catalogue::LaunchPhase;
using Outcome = LaunchEnd::Outcome;

// Everything the worker needs, taken by value when it is queued.
struct Launch {
    LaunchRequest request;
    LaunchCallbacks callbacks;
    LaunchServices services;
    std::uint64_t generation = 0;
    std::filesystem::path wine;
    Environment environment;
    std::shared_ptr<platform::OutputFile> log;  // closed when the last holder lets go
    BottleIdentity bottle;
    bool steamWasRunning = false;
    // The programs this launch started (Steam, its launch request), each leading a process group of its own.
    std::vector<std::int32_t> started;

    // Whether a process of the bottle in one listing runs the executable. A Steam or a game of the same name
    // in another prefix is no answer for this launch.
    bool runs(const std::vector<platform::ProcessEntry>& listing, std::string_view executable) const {
        return bottleRuns(listing, executable, bottle, *services.processes);
    }
    bool runsNow(std::string_view executable) const {
        const auto listing = services.processes->list();
        return listing && runs(*listing, executable);
    }
};

void report(const Launch& launch, LaunchPhase phase) {
    if (launch.callbacks.onPhase) launch.callbacks.onPhase(phase);
}

void log(const Launch& launch, const std::string& line) {
    if (launch.callbacks.log) launch.callbacks.log(line);
}

void end(const Launch& launch, Outcome outcome, std::string message = {}) {
    if (launch.callbacks.onEnded) launch.callbacks.onEnded({outcome, std::move(message), launch.generation});
}

void fail(const Launch& launch, const std::string& message) {
    report(launch, {LaunchPhase::Failed{message}});
    end(launch, Outcome::failed, message);
}

// The application quits before the game was seen: the launch is abandoned as a stop would abandon it, and what
// it started itself goes with it, so nothing of ours is left waiting for a game nobody will watch.
void abandonAtQuit(const Launch& launch) {
    ProcessControl& processes = *launch.services.processes;
    for (const std::int32_t pid : launch.started) {
        if (processes.startedHere(pid)) processes.terminateGroup(pid);
    }
    end(launch, Outcome::stopped);
}

// When a newer launch or a stop moved the counter, the worker ends without a phase or a status line, and
// tells its caller which of the two ended it. The application's quit ends it the same way.
bool endIfSuperseded(const Launch& launch) {
    if (isQuitting()) {
        abandonAtQuit(launch);
        return true;
    }
    if (launch.services.generation->current() == launch.generation) return false;
    const bool stopped = launch.services.generation->lastCause() == LaunchGeneration::Cause::stop;
    end(launch, stopped ? Outcome::stopped : Outcome::superseded);
    return true;
}

platform::SpawnResult startWine(Launch& launch, std::vector<std::string> arguments) {
    platform::SpawnResult started = launch.services.starter->start(
        {launch.wine.string(), std::move(arguments), launch.environment, launch.log ? launch.log->descriptor() : -1});
    if (started.started()) launch.started.push_back(started.pid);
    return started;
}

void bringForward(const Launch& launch, std::vector<std::string> tokens) {
    std::shared_ptr<WineWindows> windows = launch.services.windows;
    if (windows == nullptr) return;
    launch.services.runOnMainThread([windows, tokens = std::move(tokens)] { windows->bringForward(tokens); });
}

std::string withoutExeSuffixes(std::string name) {
    for (std::size_t at = text::asciiLowercased(name).find(".exe"); at != std::string::npos;
         at = text::asciiLowercased(name).find(".exe")) {
        name.erase(at, 4);
    }
    return name;
}

// Waits until Steam answers: its process and its web helper both run. Returns false when superseded.
bool waitForSteam(const Launch& launch) {
    ProcessControl& processes = *launch.services.processes;
    Sleeper& sleeper = *launch.services.sleeper;
    if (launch.steamWasRunning) {
        if (!launch.runsNow(kSteamWebHelperProcess)) sleeper.sleepFor(kWebHelperWait);
        return true;
    }
    std::chrono::milliseconds settle = kSettleAfterReady;
    for (int round = 1; round <= kReadinessRounds; ++round) {
        if (endIfSuperseded(launch)) return false;
        const auto listing = processes.list();
        if (listing && launch.runs(*listing, kSteamProcess) && launch.runs(*listing, kSteamWebHelperProcess)) break;
        sleeper.sleepFor(kReadinessInterval);
        if (round == kReadinessRounds) settle = kSettleAfterTimeout;
    }
    if (endIfSuperseded(launch)) return false;
    sleeper.sleepFor(settle);
    return true;
}

void watchForGame(const Launch& launch) {
    const LaunchRequest& request = launch.request;
    std::vector<std::string> watchList =
        request.expectedProcesses.empty() ? catalogue::knownProcessNames(request.appID) : request.expectedProcesses;
    std::erase_if(watchList, [](const std::string& name) { return name.empty(); });
    std::optional<std::string> shownDialog;
    for (int round = 1; round <= kWatchRounds; ++round) {
        launch.services.sleeper->sleepFor(kWatchInterval);
        if (endIfSuperseded(launch)) return;
        const auto titles = launch.services.windows ? launch.services.windows->titles() : std::vector<std::string>{};
        if (const auto dialog = detectStallDialog(titles)) {
            if (shownDialog != dialog->title) {
                report(launch, {LaunchPhase::Stalled{request.gameName, dialog->title, dialog->hint}});
                bringForward(launch, {dialog->title, "Steam", "Rockstar", "wine"});
                shownDialog = dialog->title;
            }
        } else {
            shownDialog.reset();
        }
        if (!watchList.empty()) {
            const auto listing = launch.services.processes->list();
            for (const std::string& name : watchList) {
                if (!listing || !launch.runs(*listing, name)) continue;
                log(launch, request.gameName + " process detected \u2014 focusing window.\n");
                std::vector<std::string> tokens{request.gameName, "wine"};
                for (const std::string& watched : watchList) tokens.push_back(withoutExeSuffixes(watched));
                bringForward(launch, std::move(tokens));
                report(launch, {LaunchPhase::Running{request.gameName}});
                end(launch, Outcome::running);
                return;
            }
        }
        if ((round == 5 || round == 15) && !shownDialog) {
            bringForward(launch, {request.gameName, "Rockstar", "wine", "CrossOver"});
        }
    }
    if (endIfSuperseded(launch)) return;
    if (watchList.empty()) {
        // Nothing names the game's processes, so the watch cannot tell; the launch request was accepted.
        report(launch, {LaunchPhase::Running{request.gameName}});
        end(launch, Outcome::running);
        return;
    }
    const std::string message = request.gameName + " did not start within 75 s.";
    log(launch, message + "\n");
    fail(launch, message);
}

// Everything before Steam is awaited: the bottle sync, a fresh launch log, and Steam started when it is not
// running. It reads the whole process table, so it runs with the worker, off the caller's thread. False when
// the launch ended here.
bool prepare(Launch& launch) {
    if (endIfSuperseded(launch)) return false;
    const LaunchServices& services = launch.services;
    const LaunchRequest& request = launch.request;
    services.preStartSync();
    launch.log = platform::OutputFile::createFresh(services.launchLog());
    launch.environment = services.environment();
    launch.bottle = services.bottle();
    launch.steamWasRunning = launch.runsNow(kSteamProcess);
    if (launch.steamWasRunning) {
        log(launch, "Steam is already running in CrossOver \u2014 launching " + request.gameName + " directly.\n");
        return true;
    }
    report(launch, {LaunchPhase::BootingSteam{}});
    if (const auto started = startWine(launch, {kSteamWindowsPath, "-silent"}); !started.started()) {
        launch.log.reset();
        log(launch, "Could not start Steam: " + started.error + "\n");
        fail(launch, "Could not start Steam: " + started.error);
        return false;
    }
    log(launch, "Started Steam in the CrossOver bottle; waiting for Steam IPC\u2026\n");
    return true;
}

void runWorker(Launch& launch) {
    report(launch, {LaunchPhase::WaitingSteamReady{}});
    if (!waitForSteam(launch)) return;
    if (endIfSuperseded(launch)) return;
    const LaunchRequest& request = launch.request;
    report(launch, {LaunchPhase::LaunchingGame{request.gameName}});
    std::vector<std::string> arguments{kSteamWindowsPath, "-applaunch", text::formatInteger(request.appID)};
    arguments.insert(arguments.end(), request.extraArgs.begin(), request.extraArgs.end());
    if (const auto started = startWine(launch, std::move(arguments)); !started.started()) {
        log(launch, "Could not launch through CrossOver: " + started.error + "\n");
        fail(launch, "Could not launch through CrossOver: " + started.error);
        return;
    }
    log(launch,
        "Asked Steam to launch " + request.gameName + " (App ID " + text::formatInteger(request.appID) + ").\n");
    report(launch, {LaunchPhase::WaitingGameWindow{request.gameName}});
    watchForGame(launch);
}

}  // namespace

std::uint64_t launch(const LaunchRequest& request, LaunchCallbacks callbacks, const LaunchServices& services) {
    Launch launch;
    launch.request = request;
    launch.callbacks = std::move(callbacks);
    launch.services = services;
    launch.generation = services.generation->advance(LaunchGeneration::Cause::launch);
    launch.wine = services.hostedWine();
    if (!platform::isExecutableFile(launch.wine)) {
        log(launch, "CrossOver's Wine executable was not found at " + launch.wine.string() + ".\n");
        fail(launch, "CrossOver's Wine executable was not found.");
        return launch.generation;
    }
    report(launch, {LaunchPhase::PatchingBottle{request.gameName}});
    const std::uint64_t generation = launch.generation;
    // Held from here, so a quit that begins before the worker runs still waits for it to give up.
    auto holding = std::make_shared<QuitHolding>(QuitHold::pendingLaunch);
    services.runInBackground([launch = std::move(launch), holding]() mutable {
        if (prepare(launch)) runWorker(launch);
    });
    return generation;
}

}  // namespace tolvane::app::CrossOverEngine
