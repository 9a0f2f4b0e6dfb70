#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/PerGameOverride.h"
#include "core/catalogue/PictureQualityMode.h"
#include "core/model/EngineIdentity.h"
#include "core/model/GameProfile.h"

namespace tolvane::catalogue {

// What one launch of a Windows game will use.
struct ResolvedLaunchPlan {
    std::uint32_t appID = 0;
    model::GameProfile profile;
    std::vector<std::string> extraArgs;
    bool fillScreen = false;
    model::EngineID engine = model::EngineID::wine;
    model::GraphicsBackendID backend = model::GraphicsBackendID::d3dMetal;
    PictureQualityMode pictureMode = PictureQualityMode::maximumVisuals;

    friend bool operator==(const ResolvedLaunchPlan&, const ResolvedLaunchPlan&) = default;
};

// One line of the comparison between the baseline profile and a game's effective profile.
struct ProfileDiffRow {
    std::string key;
    std::string baselineValue;
    std::string effectiveValue;
    bool isModified = false;

    friend bool operator==(const ProfileDiffRow&, const ProfileDiffRow&) = default;
};

struct LaunchPlanInputs {
    std::uint32_t appID = 0;
    model::GameProfile baseline;
    PictureQualityMode globalPictureMode = PictureQualityMode::maximumVisuals;
    bool globalFillScreen = false;
    std::optional<PerGameOverride> override;
    std::int64_t ramGiB = 0;
    std::optional<std::string> panelPixelResolution;
};

// The picture mode (the override's, else the global one) always reshapes the baseline; the override's profile
// fields then replace the reshaped ones.
ResolvedLaunchPlan resolveLaunchPlan(const LaunchPlanInputs& inputs);

// The backend the catalogue advises for a launch of the title.
model::GraphicsBackendID catalogueBackend(std::uint32_t appID);

// The override alone, without the global picture mode: its picture mode (at 16 GiB, no panel resolution) and
// then its profile fields. Engine, backend, fill-screen and launch arguments leave the profile alone.
model::GameProfile applyOverride(const std::optional<PerGameOverride>& override, const model::GameProfile& profile);

// Six rows always; "Launch Args" and "Graphics API" only when the override sets them.
std::vector<ProfileDiffRow> diff(const model::GameProfile& baseline, const model::GameProfile& effective,
                                 const std::optional<PerGameOverride>& override);

}  // namespace tolvane::catalogue
