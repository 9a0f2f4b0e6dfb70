#pragma once

#include <string_view>

#include "app/settings/PreferenceKeys.h"

namespace tolvane::testing {

// The preferences the bottle switches keep, which a test clears before and after so that none carries over.
inline constexpr std::string_view kBottleSwitchKeys[] = {
    app::prefs::kPictureMode.name,          app::prefs::kEnableMetalFX.name, app::prefs::kEnableMetal4.name,
    app::prefs::kEnableSpatialUpscale.name, app::prefs::kHUDVisible.name,    app::prefs::kHUDCompact.name};

}  // namespace tolvane::testing
