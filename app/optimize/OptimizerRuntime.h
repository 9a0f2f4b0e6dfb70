#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/library/SteamGame.h"
#include "app/optimize/SettingsApply.h"
#include "app/optimize/SettingsTarget.h"
#include "core/catalogue/LaunchPhase.h"
#include "core/model/BenchmarkReport.h"
#include "core/model/GameProfile.h"
#include "core/patchers/Resolution.h"
#include "core/patchers/SettingsPatcher.h"

namespace tolvane::app::optimize {

using PhaseCallback = std::function<void(const catalogue::LaunchPhase&)>;
using LogCallback = std::function<void(const std::string&)>;

// How a launch handed to the runtime ended: the game runs, the launch failed, a stop ended it, or a newer
// launch took its place. Every launch ends exactly once.
enum class LaunchEnding { running, failed, stopped, superseded };
using EndCallback = std::function<void(LaunchEnding)>;

// What the optimizer asks of the Windows runtime. The application's is the CrossOver one; a test can script
// every answer. Calls marked "blocking" run on worker threads; the others on the GUI thread.
class OptimizerRuntime {
public:
    virtual ~OptimizerRuntime() = default;

    // Blocking: the Steam games of the chosen bottle, in their display order.
    virtual std::vector<SteamGame> games() = 0;
    virtual std::vector<std::string> processNames(const SteamGame& game) = 0;
    // The pixel size of the screen that shows or will show a game with these processes.
    virtual std::optional<patchers::PixelSize> targetScreenDimensions(const std::vector<std::string>& processNames) = 0;
    virtual std::optional<SettingsTarget> target(std::uint32_t appID) = 0;
    // Blocking: writes a profile into a target's settings file. Throws the writers' errors.
    virtual patchers::FileWriteReport apply(const model::GameProfile& profile, const SettingsTarget& target,
                                            const ApplyOptions& options) = 0;
    // Blocking.
    virtual bool isGameRunning(const SettingsTarget& target) = 0;
    // Blocking.
    virtual bool isGameRunning(const SteamGame& game) = 0;
    virtual bool steamExecutableExists() = 0;
    // Starts a game through Steam in the bottle and returns at once; phases, lines and the end arrive from any
    // thread. A missing phase callback asks for no phases.
    virtual void launch(std::uint32_t appID, const std::string& gameName,
                        const std::vector<std::string>& expectedProcesses, const std::vector<std::string>& extraArgs,
                        PhaseCallback onPhase, LogCallback log, EndCallback onEnded) = 0;
    // The runtime's launch generation: every launch and every stop moves it on.
    virtual std::uint64_t launchGeneration() = 0;
    // Blocking: the benchmark with the optimizer's budget and the profile derived from it.
    virtual std::pair<model::BenchmarkReport, model::GameProfile> benchmark() = 0;
};

}  // namespace tolvane::app::optimize
