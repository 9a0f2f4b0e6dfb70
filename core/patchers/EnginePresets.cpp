/*
 * Turns a resolution, upscale mode, quality tier and refresh rate into sets of INI keys for three
 * engine families. Each patch function parses the size under the Library rule, formats its numbers
 * as text and hands one section name with its pairs to patch_ini_section, whose result it returns.
 * The Unreal function also derives a render scale from the upscale mode and five levels from the
 * tier and the memory size.
 */
#include "core/patchers/EnginePresets.h"

#include <string>

#include "core/patchers/Resolution.h"

namespace tolvane::patchers {
namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string decimal(std::int64_t value) { return decimalText(value); }

}  // namespace

// Looks for words anywhere in the lowercased mode, and the first test that matches wins. "FSR 2
// Performance" gives 50 and "FSR 2 Balanced" 58; "FSR 2 Quality" matches none of the words and
// gets 67, as does an empty or unknown mode.
int unrealResolutionQuality(std::string_view upscaleMode) {
    const std::string mode = text::asciiLowercased(upscaleMode);
    if (contains(mode, "off") || contains(mode, "native")) return 100;
    if (contains(mode, "performance")) return 50;
    if (contains(mode, "balanced")) return 58;
    return 67;
}

// Unlike the upscale mode, the tier must match as a whole once trimmed and lowercased: " Ultra "
// counts as ultra, while "Very High" falls through to level 1 throughout.
UnrealScalability unrealScalabilityLevel(std::string_view qualityTier, std::int32_t ramGiB) {
    const std::string tier = text::asciiLowercased(trimmed(qualityTier, TrimRule::WhiteSpace));
    if (tier == "max" || tier == "ultra" || tier == "epic") {
        const int level = ramGiB >= 24 ? 3 : 2;
        // The order is that of the struct's fields, and global illumination stays at 2 whatever
        // the memory: 32 GiB gives 3, 3, 2, 3, 3 and 16 GiB gives 2 throughout.
        return {level, level, 2, level, level};
    }
    if (tier == "high") return {2, 2, 2, 2, 2};
    if (tier == "medium") return {2, 1, 1, 1, 1};
    return {1, 1, 1, 1, 1};
}

MultiEnginePatchOutput patch_unreal_ini(std::string_view iniText, std::string_view resolution,
                                        std::string_view upscaleMode, std::string_view qualityTier,
                                        std::int32_t refreshRateHz, std::int32_t ramGiB) {
    const PixelSize size = dimensions(resolution, ResolutionRule::Library);
    UnrealScalability levels = unrealScalabilityLevel(qualityTier, ramGiB);
    if (ramGiB < 17 && levels.texture > 2) levels.texture = 2;
    const std::string width = decimal(size.width);
    const std::string height = decimal(size.height);
    // The size is written both as the current and as the last confirmed resolution, so the two
    // agree, and the three full-screen modes match likewise. The rate and the scale carry six
    // decimals: 60 becomes "60.000000".
    return patch_ini_section(iniText, kUnrealSection,
                             {
                                 {"FullscreenMode", "1"},
                                 {"LastConfirmedFullscreenMode", "1"},
                                 {"PreferredFullscreenMode", "1"},
                                 {"bUseVSync", "False"},
                                 {"ResolutionSizeX", width},
                                 {"ResolutionSizeY", height},
                                 {"LastUserConfirmedResolutionSizeX", width},
                                 {"LastUserConfirmedResolutionSizeY", height},
                                 {"FrameRateLimit", decimal(refreshRateHz) + ".000000"},
                                 {"sg.ResolutionQuality", decimal(unrealResolutionQuality(upscaleMode)) + ".000000"},
                                 {"sg.TextureQuality", decimal(levels.texture)},
                                 {"sg.ShadowQuality", decimal(levels.shadow)},
                                 {"sg.GlobalIlluminationQuality", decimal(levels.globalIllumination)},
                                 {"sg.FoliageQuality", decimal(levels.foliage)},
                                 {"sg.EffectsQuality", decimal(levels.effects)},
                             });
}

MultiEnginePatchOutput patch_creation_ini(std::string_view iniText, std::string_view resolution) {
    const PixelSize size = dimensions(resolution, ResolutionRule::Library);
    // Full screen off and borderless on belong together and should change as a pair. The spaces in
    // names such as "iSize W" are part of the keys.
    return patch_ini_section(iniText, kCreationSection,
                             {
                                 {"bFull Screen", "0"},
                                 {"bBorderless", "1"},
                                 {"iSize W", decimal(size.width)},
                                 {"iSize H", decimal(size.height)},
                                 {"iVSyncPresentInterval", "0"},
                             });
}

MultiEnginePatchOutput patch_re_engine_ini(std::string_view iniText, std::string_view resolution,
                                           std::int32_t refreshRateHz) {
    const PixelSize size = dimensions(resolution, ResolutionRule::Library);
    // The size is a single value here: 1920 by 1080 at 60 Hz gives "1920x1080" and "60.00Hz".
    return patch_ini_section(iniText, kREEngineSection,
                             {
                                 {"FullScreenMode", "false"},
                                 {"WindowMode", "Borderless"},
                                 {"VSync", "false"},
                                 {"Resolution", decimal(size.width) + "x" + decimal(size.height)},
                                 {"RefreshRate", decimal(refreshRateHz) + ".00Hz"},
                             });
}

}  // namespace tolvane::patchers
