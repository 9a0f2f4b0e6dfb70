#pragma once

#include <optional>
#include <string>

#include "core/text/PlatformWording.h"

namespace tolvane::app::launch {

// The stop path's failure, in the error domain "Tolvane".
struct StopError {
    static constexpr const char* kDomain = "Tolvane";
    static constexpr int kNoActiveGame = 15;

    int code = kNoActiveGame;
    std::string description = text::platformWording("No active Windows game is running on the Mac.");

    friend bool operator==(const StopError&, const StopError&) = default;
};

// Empty on success.
using StopResult = std::optional<StopError>;

}  // namespace tolvane::app::launch
