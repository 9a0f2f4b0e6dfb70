#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/crossover/LaunchServices.h"
#include "core/catalogue/LaunchPhase.h"

// Starting a Steam game in the chosen CrossOver bottle: a background worker that first prepares the launch
// (bottle sync, a fresh launch log, Steam started when it is not running), then waits for Steam,
// asks it to launch the game and watches for the game's processes for up to 75 s while it looks for blocking
// dialogs and brings windows forward. A newer launch or a stop supersedes a running worker.
namespace tolvane::app::CrossOverEngine {

struct LaunchRequest {
    std::uint32_t appID = 0;
    std::string gameName;
    std::vector<std::string> expectedProcesses;  // Windows executable names; may be empty
    std::vector<std::string> extraArgs;          // appended to Steam's launch request
};

// How a launch ended. Every launch ends exactly once, so a caller can always leave its "launching" state.
struct LaunchEnd {
    enum class Outcome {
        running,     // a game process was seen (or, with no process name to watch, the watch ran out)
        failed,      // the launch could not go on, or the game did not start within the watch
        stopped,     // a stop superseded it
        superseded,  // a newer launch superseded it
    };
    Outcome outcome = Outcome::running;
    std::string message;  // the failure's text; empty otherwise
    std::uint64_t generation = 0;

    bool operator==(const LaunchEnd&) const = default;
};

struct LaunchCallbacks {
    // Phases as the launch goes; may be empty. Called on the caller's thread until the worker is queued and on
    // the worker's thread afterwards, so it must be safe from any thread (as must the others).
    std::function<void(const catalogue::LaunchPhase&)> onPhase;
    // Status lines, each ending in a line feed.
    std::function<void(const std::string&)> log;
    // The end of the launch; may be empty.
    std::function<void(const LaunchEnd&)> onEnded;
};

// The fixed values of a launch.
inline constexpr char kSteamWindowsPath[] = "C:\\Program Files (x86)\\Steam\\steam.exe";
inline constexpr int kReadinessRounds = 24;
inline constexpr std::chrono::milliseconds kReadinessInterval{750};
inline constexpr std::chrono::milliseconds kSettleAfterReady{2500};
inline constexpr std::chrono::milliseconds kSettleAfterTimeout{5000};
inline constexpr std::chrono::milliseconds kWebHelperWait{1500};
inline constexpr int kWatchRounds = 50;
inline constexpr std::chrono::milliseconds kWatchInterval{1500};

// Starts the launch and returns its generation once the worker is queued (or the Wine launcher is missing).
// A stop or newer launch before the worker runs ends it before the bottle is touched.
std::uint64_t launch(const LaunchRequest& request, LaunchCallbacks callbacks,
                     const LaunchServices& services = LaunchServices::system());

}  // namespace tolvane::app::CrossOverEngine
