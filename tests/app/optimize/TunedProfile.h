#pragma once

#include "core/model/GameProfile.h"

namespace tolvane::app::optimize::testing {

// A tuned profile as a benchmark of a mid-range machine gives it.
inline model::GameProfile tunedProfile() {
    model::GameProfile profile;
    profile.virtualCPUs = 8;
    profile.guestMemoryMiB = 16384;
    profile.refreshRateHz = 60;
    profile.resolution = "2560x1440";
    profile.upscaleMode = "FSR 2 Quality";
    profile.qualityTier = "High";
    return profile;
}

}  // namespace tolvane::app::optimize::testing
