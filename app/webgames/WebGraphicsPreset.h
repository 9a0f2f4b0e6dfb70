#pragma once

#include <array>
#include <optional>
#include <string_view>

// The browser's picture presets and user-agent profiles. Each value's raw text is the name its button or
// segment shows, and what is stored; only the exact text names a value.
namespace tolvane::app::webgames {

enum class WebGraphicsPreset { native, crispRetro, vividPro, crtArcade, nightComfort };

struct PresetLook {
    double brightness;
    double contrast;
    double saturation;
    bool pixelSharpness;
    bool crtScanlines;
};

inline constexpr std::array kAllWebGraphicsPresets{WebGraphicsPreset::native, WebGraphicsPreset::crispRetro,
                                                   WebGraphicsPreset::vividPro, WebGraphicsPreset::crtArcade,
                                                   WebGraphicsPreset::nightComfort};

std::string_view rawValue(WebGraphicsPreset preset);
std::optional<WebGraphicsPreset> webGraphicsPreset(std::string_view raw);
PresetLook lookOf(WebGraphicsPreset preset);

enum class WebBrowserAgentProfile { optimizedWebKit, firefoxCompat };

inline constexpr std::array kAllWebBrowserAgentProfiles{WebBrowserAgentProfile::optimizedWebKit,
                                                        WebBrowserAgentProfile::firefoxCompat};

std::string_view rawValue(WebBrowserAgentProfile profile);
std::optional<WebBrowserAgentProfile> webBrowserAgentProfile(std::string_view raw);
// The agent text the browser presents; empty for the engine's own.
std::string_view userAgent(WebBrowserAgentProfile profile);

}  // namespace tolvane::app::webgames
