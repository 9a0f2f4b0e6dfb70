#pragma once

#include <optional>
#include <string>

#include "core/patchers/PatchError.h"

namespace tolvane::app::optimize {

// A refused or failed optimised launch, in the error domain "Tolvane".
struct LaunchError {
    static constexpr int kNoSuchGame = 10;
    static constexpr int kStillDownloading = 12;
    static constexpr int kLaunchInProgress = 13;
    static constexpr int kSteamNotReady = 14;

    int code = 0;  // one of the four above; 0 for a failed settings step, a stop or an offline refusal
    std::string text;
    // Set when a settings writer refused or failed (the game runs, keys are missing, the check failed...).
    std::optional<patchers::PatchError::Kind> writerKind;

    friend bool operator==(const LaunchError&, const LaunchError&) = default;
};

// A launch a stop ended before the game was handed to Steam.
inline LaunchError launchStopped() {
    return LaunchError{0, "The launch was stopped before the game started.", std::nullopt};
}

}  // namespace tolvane::app::optimize
