#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/GameProfile.h"

namespace tolvane::catalogue {

// The picture preset that reshapes a game profile before a launch.
enum class PictureQualityMode { maximumVisuals, balanced60, proMotion120, batteryQuiet };

inline constexpr std::array<PictureQualityMode, 4> kAllPictureQualityModes = {
    PictureQualityMode::maximumVisuals, PictureQualityMode::balanced60, PictureQualityMode::proMotion120,
    PictureQualityMode::batteryQuiet};

// The text form, which is also the mode's id.
std::string_view textForm(PictureQualityMode mode);
std::optional<PictureQualityMode> pictureQualityModeFromText(std::string_view text);
std::string_view title(PictureQualityMode mode);
std::string_view subtitle(PictureQualityMode mode);
std::string_view symbol(PictureQualityMode mode);

// The baseline reshaped by the mode for a machine with `ramGiB` of memory; `panelPixelResolution` is the
// display's resolution text, used by the maximum picture on machines with room for it. The mode's note is
// appended to the baseline's notes.
model::GameProfile transform(PictureQualityMode mode, const model::GameProfile& baseline, std::int64_t ramGiB,
                             const std::optional<std::string>& panelPixelResolution);

}  // namespace tolvane::catalogue
