#pragma once

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

#include "app/optimize/OptimizerRuntime.h"
#include "app/optimize/SettingsApply.h"

namespace tolvane::app::optimize::testing {

// A Windows runtime whose answers the test sets. Settings writes are the real ones (on real files); only the
// launch through Steam in a bottle, the process checks, the screen and the benchmark are scripted.
class ScriptedRuntime : public OptimizerRuntime {
public:
    struct Launch {
        std::uint32_t appID = 0;
        std::string gameName;
        std::vector<std::string> expectedProcesses;
        std::vector<std::string> extraArgs;
        PhaseCallback onPhase;
        LogCallback log;
        EndCallback onEnded;
    };

    std::vector<SteamGame> gameList;
    std::map<std::uint32_t, SettingsTarget> targets;
    std::map<std::uint32_t, std::vector<std::string>> names;
    std::optional<patchers::PixelSize> screen;
    std::vector<std::vector<std::string>> screenQueries;
    bool steamPresent = true;
    bool gameRuns = false;
    std::vector<Launch> launches;
    std::pair<model::BenchmarkReport, model::GameProfile> benchmarkOutcome;
    std::atomic<int> benchmarkRuns{0};
    std::atomic<std::uint64_t> generation{0};

    // While closed, the running check and the benchmark wait on the worker thread.
    void close() {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

    std::vector<SteamGame> games() override { return gameList; }
    std::vector<std::string> processNames(const SteamGame& game) override {
        const auto found = names.find(game.appID);
        return found == names.end() ? std::vector<std::string>{} : found->second;
    }
    std::optional<patchers::PixelSize> targetScreenDimensions(const std::vector<std::string>& processNames) override {
        screenQueries.push_back(processNames);
        return screen;
    }
    std::optional<SettingsTarget> target(std::uint32_t appID) override {
        const auto found = targets.find(appID);
        return found == targets.end() ? std::nullopt : std::optional<SettingsTarget>(found->second);
    }
    patchers::FileWriteReport apply(const model::GameProfile& profile, const SettingsTarget& target,
                                    const ApplyOptions& options) override {
        ApplyFacts facts;
        facts.screenSize = [](const SettingsTarget&) { return std::optional<patchers::PixelSize>(); };
        facts.bottleRetinaModeEnabled = [] { return false; };
        facts.isGameRunning = [this](const SettingsTarget&) { return gameRuns; };
        facts.ramGiB = 16;
        lastApplyOptions = options;
        return applyProfile(profile, target, options, facts);
    }
    bool isGameRunning(const SettingsTarget&) override { return gameRuns; }
    bool isGameRunning(const SteamGame&) override {
        waitOpen();
        return gameRuns;
    }
    bool steamExecutableExists() override { return steamPresent; }
    void launch(std::uint32_t appID, const std::string& gameName, const std::vector<std::string>& expectedProcesses,
                const std::vector<std::string>& extraArgs, PhaseCallback onPhase, LogCallback log,
                EndCallback onEnded) override {
        ++generation;
        if (!launches.empty() && launches.back().onEnded) launches.back().onEnded(LaunchEnding::superseded);
        launches.push_back(Launch{appID, gameName, expectedProcesses, extraArgs, std::move(onPhase), std::move(log),
                                  std::move(onEnded)});
    }
    std::uint64_t launchGeneration() override { return generation; }

    // The store's stop path: supersedes the launch under way, which ends without a further phase.
    void stop() {
        ++generation;
        if (!launches.empty() && launches.back().onEnded) launches.back().onEnded(LaunchEnding::stopped);
    }
    std::pair<model::BenchmarkReport, model::GameProfile> benchmark() override {
        ++benchmarkRuns;
        waitOpen();
        return benchmarkOutcome;
    }

    std::optional<ApplyOptions> lastApplyOptions;

private:
    void waitOpen() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
};

// Runs the GUI thread's events until `done` holds or five seconds pass.
inline bool eventually(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets queued events that are already posted run.
inline void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace tolvane::app::optimize::testing
