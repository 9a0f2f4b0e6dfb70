/*
 * Maps the picture presets and agent profiles to their texts, looks and user-agent string. The
 * constant tables are indexed by the enum's numeric value, so their rows must keep the enum's
 * order. Reading a text back searches the same table that rawValue() uses, so after a text is
 * changed here, values stored under the old one no longer read.
 */
#include "app/webgames/WebGraphicsPreset.h"

#include "app/webgames/RawValueTable.h"

namespace tolvane::app::webgames {

namespace {

constexpr std::array<std::string_view, kAllWebGraphicsPresets.size()> kPresetTexts{"Native", "Crisp Retro", "Vivid Pro",
                                                                                   "CRT Arcade", "Night"};
// The columns are brightness, contrast, saturation, pixel sharpness and scanlines. The fourth row,
// crtArcade, is the only one with scanlines, and it shares pixel sharpness with crispRetro.
constexpr std::array<PresetLook, kAllWebGraphicsPresets.size()> kPresetLooks{{
    {1.0, 1.0, 1.0, false, false},
    {1.02, 1.08, 1.06, true, false},
    {1.04, 1.13, 1.2, false, false},
    {1.05, 1.12, 1.1, true, true},
    {0.92, 1.04, 0.88, false, false},
}};
constexpr std::array<std::string_view, kAllWebBrowserAgentProfiles.size()> kProfileTexts{"Tolvane Fast WebGL",
                                                                                         "Firefox Compatibility"};
constexpr std::string_view kFirefoxAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:133.0) Gecko/20100101 Firefox/133.0";

}  // namespace

std::string_view rawValue(WebGraphicsPreset preset) { return kPresetTexts[static_cast<std::size_t>(preset)]; }
std::optional<WebGraphicsPreset> webGraphicsPreset(std::string_view raw) {
    return valueNamed(raw, kAllWebGraphicsPresets, kPresetTexts);
}
PresetLook lookOf(WebGraphicsPreset preset) { return kPresetLooks[static_cast<std::size_t>(preset)]; }

std::string_view rawValue(WebBrowserAgentProfile profile) { return kProfileTexts[static_cast<std::size_t>(profile)]; }
std::optional<WebBrowserAgentProfile> webBrowserAgentProfile(std::string_view raw) {
    return valueNamed(raw, kAllWebBrowserAgentProfiles, kProfileTexts);
}
std::string_view userAgent(WebBrowserAgentProfile profile) {
    return profile == WebBrowserAgentProfile::firefoxCompat ? kFirefoxAgent : std::string_view();
}

}  // namespace tolvane::app::webgames
