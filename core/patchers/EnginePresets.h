#pragma once

#include <cstdint>
#include <string_view>

#include "core/patchers/IniSectionEditor.h"

// The graphics presets written into the INI settings files of Unreal, Creation and RE engine games:
// borderless or full screen at the profile's size, no vertical sync, and for Unreal games the frame-rate
// limit, render scale and scalability levels.
namespace tolvane::patchers {

inline constexpr std::string_view kUnrealSection = "[/Script/Engine.GameUserSettings]";
inline constexpr std::string_view kCreationSection = "[Display]";
inline constexpr std::string_view kREEngineSection = "[Render]";

struct UnrealScalability {
    int texture = 1;
    int shadow = 1;
    int globalIllumination = 1;
    int foliage = 1;
    int effects = 1;

    friend bool operator==(const UnrealScalability&, const UnrealScalability&) = default;
};

// Render scale in percent for an upscale mode such as "FSR 2 Quality".
int unrealResolutionQuality(std::string_view upscaleMode);
// Levels for a quality tier such as "High" on a Mac with `ramGiB` GiB of memory.
UnrealScalability unrealScalabilityLevel(std::string_view qualityTier, std::int32_t ramGiB);

MultiEnginePatchOutput patch_unreal_ini(std::string_view iniText, std::string_view resolution,
                                        std::string_view upscaleMode, std::string_view qualityTier,
                                        std::int32_t refreshRateHz, std::int32_t ramGiB);
MultiEnginePatchOutput patch_creation_ini(std::string_view iniText, std::string_view resolution);
MultiEnginePatchOutput patch_re_engine_ini(std::string_view iniText, std::string_view resolution,
                                           std::int32_t refreshRateHz);

}  // namespace tolvane::patchers
