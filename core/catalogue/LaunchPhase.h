/*
 * Holds the stage of a launch as a variant, so each stage carries just the data that belongs to it
 * and a game name cannot linger in a stage without one. The label, progress and active flag are
 * derived from that variant on each call, so changing the stage is enough to change all three.
 */
#pragma once

#include <string>
#include <variant>

namespace tolvane::catalogue {

// The stage of a tuned launch, in launch order.
struct LaunchPhase {
    // Stages without data still define equality, because comparing the variant needs it for every
    // alternative.
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    struct Preflight {
        std::string gameName;
        friend bool operator==(const Preflight&, const Preflight&) = default;
    };
    struct PatchingSettings {
        std::string gameName;
        friend bool operator==(const PatchingSettings&, const PatchingSettings&) = default;
    };
    struct PatchingBottle {
        std::string gameName;
        friend bool operator==(const PatchingBottle&, const PatchingBottle&) = default;
    };
    struct BootingSteam {
        friend bool operator==(const BootingSteam&, const BootingSteam&) = default;
    };
    struct WaitingSteamReady {
        friend bool operator==(const WaitingSteamReady&, const WaitingSteamReady&) = default;
    };
    struct LaunchingGame {
        std::string gameName;
        friend bool operator==(const LaunchingGame&, const LaunchingGame&) = default;
    };
    struct WaitingGameWindow {
        std::string gameName;
        friend bool operator==(const WaitingGameWindow&, const WaitingGameWindow&) = default;
    };
    struct Running {
        std::string gameName;
        friend bool operator==(const Running&, const Running&) = default;
    };
    struct Stalled {
        std::string gameName;
        std::string windowTitle;
        std::string hint;
        friend bool operator==(const Stalled&, const Stalled&) = default;
    };
    struct Failed {
        std::string message;
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    // The order is part of the contract: progress and isActive use the alternative's index. Idle
    // comes first, so a default-constructed phase is idle.
    std::variant<Idle, Preflight, PatchingSettings, PatchingBottle, BootingSteam, WaitingSteamReady, LaunchingGame,
                 WaitingGameWindow, Running, Stalled, Failed>
        stage;

    std::string label() const;
    // Where a progress bar stands, 0 to 1.
    double progress() const;
    // True from Preflight to WaitingGameWindow and for Stalled; false for Idle, Running and
    // Failed.
    bool isActive() const;

    // Equal means the same stage with the same data, so Preflight for two different games compares
    // unequal.
    friend bool operator==(const LaunchPhase&, const LaunchPhase&) = default;
};

}  // namespace tolvane::catalogue
