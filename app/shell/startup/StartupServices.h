#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/library/SteamGame.h"

namespace tolvane::app::startup {

// What the window's start-up drives: the store, the optimizer, the runtime driver and the process's
// standard output. Operations that finish later take a completion called on the GUI thread.
struct StartupServices {
    // Normal start.
    std::function<void()> selectRemotePage;
    std::function<void(std::function<void()> done)> bootstrap;
    std::function<void()> showTutorial;

    // Automatic launch: the optimizer's games reloaded (forced), its benchmark and its state.
    std::function<void(std::function<void()> done)> reloadGames;
    std::function<void()> runBenchmark;
    std::function<bool()> isMeasuring;
    // The selected game with the tuned profile: no override profile, no extra arguments, upscaler kept.
    std::function<void()> launchWithTunedProfile;

    // Live launch verification.
    // Writes the graphics switches into the bottle configuration (Direct3D through Metal), in the background.
    std::function<void()> applyGraphicsSettings;
    // A fresh read of the bottle configuration as UTF-8 text; nothing when it cannot be read.
    std::function<std::optional<std::string>()> readBottleConfig;
    std::function<std::string()> bottleName;
    // The signed-in Steam account's persona name.
    std::function<std::optional<std::string>()> signedInSteamAccount;
    std::function<std::vector<SteamGame>()> games;
    // The plain launch road, without writing a tuned profile first.
    std::function<void(const SteamGame&)> play;
    std::function<bool(const SteamGame&)> isGameRunning;
    std::function<std::size_t()> onScreenWineWindowCount;
    std::function<std::string()> launchPhaseLabel;
    // True when it stopped something.
    std::function<bool(const SteamGame&)> stopGame;

    // Standard output and the end of the process.
    std::function<void(const std::string& line)> printLine;
    std::function<void()> flush;
    std::function<void(int status)> exitProcess;
};

struct StartupTiming {
    std::chrono::milliseconds settle{500};
    std::chrono::milliseconds tick{1500};
    std::chrono::milliseconds grace{3000};
    std::chrono::milliseconds benchmarkPoll{150};
    int maxTicks = 24;
    int maxBenchmarkPolls = 400;
};

}  // namespace tolvane::app::startup
