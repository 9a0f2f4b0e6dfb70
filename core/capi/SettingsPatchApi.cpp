// The settings-file edits of the core library: texts in, JSON patch documents out. No file is touched here.
#include <cstdint>
#include <optional>

#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"
#include "core/patchers/EnginePresets.h"
#include "core/patchers/XmlSettingsPatch.h"

using tolvane::capi::guarded;
using tolvane::capi::handOutJson;
using tolvane::capi::readText;
using tolvane::capi::textOr;

extern "C" {

// The settings text is required and the options are not: an absent xml_text returns null, an
// absent option takes its default. An empty settings text is present and goes to the patcher.
char* tolvane_patch_rdr2_xml_json(const char* xml_text, const char* resolution, const char* upscale_mode,
                                  const char* quality_tier, int32_t screen_width, int32_t screen_height) {
    return guarded<char*>(nullptr, [&]() -> char* {
        const auto xml = readText(xml_text);
        if (!xml) return nullptr;
        std::optional<tolvane::patchers::PixelSize> fullScreen;
        // Both sides must be positive. A size of 1920 by 0 leaves fullScreen empty, so the patcher
        // sees no screen size instead of half of one.
        if (screen_width > 0 && screen_height > 0)
            fullScreen = tolvane::patchers::PixelSize{screen_width, screen_height};
        // The default resolution differs from the 2560x1440 of the INI functions below, so the
        // fallbacks cannot be merged into one constant.
        const tolvane::patchers::XmlProfileSettings profile{
            textOr(resolution, "1920x1080"), textOr(upscale_mode, "FSR 2 Quality"), textOr(quality_tier, "High")};
        return handOutJson(tolvane::patchers::patch_xml(*xml, profile, fullScreen).to_json());
    });
}

char* tolvane_patch_unreal_ini_json(const char* ini_text, const char* resolution, const char* upscale_mode,
                                    const char* quality_tier, int32_t refresh_rate_hz, int32_t ram_gib) {
    return guarded<char*>(nullptr, [&]() -> char* {
        const auto ini = readText(ini_text);
        if (!ini) return nullptr;
        // The fallbacks replace absent texts only: an empty string is present and reaches the
        // patcher as it is. The two numbers have no default, so 0 is passed on as 0.
        return handOutJson(tolvane::patchers::patch_unreal_ini(*ini, textOr(resolution, "2560x1440"),
                                                               textOr(upscale_mode, "FSR 2 Quality"),
                                                               textOr(quality_tier, "High"), refresh_rate_hz, ram_gib)
                               .to_json());
    });
}

// Resolution is the only setting taken here. One that is not valid UTF-8 silently becomes the
// default, whereas the same problem in ini_text returns null.
char* tolvane_patch_creation_ini_json(const char* ini_text, const char* resolution) {
    return guarded<char*>(nullptr, [&]() -> char* {
        const auto ini = readText(ini_text);
        if (!ini) return nullptr;
        return handOutJson(tolvane::patchers::patch_creation_ini(*ini, textOr(resolution, "2560x1440")).to_json());
    });
}

// Follows the same rule for absent texts; the refresh rate is handed on unchanged, with no
// fallback for 0.
char* tolvane_patch_re_engine_ini_json(const char* ini_text, const char* resolution, int32_t refresh_rate_hz) {
    return guarded<char*>(nullptr, [&]() -> char* {
        const auto ini = readText(ini_text);
        if (!ini) return nullptr;
        return handOutJson(
            tolvane::patchers::patch_re_engine_ini(*ini, textOr(resolution, "2560x1440"), refresh_rate_hz).to_json());
    });
}
}
