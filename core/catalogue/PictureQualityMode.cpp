/*
 * Reshapes a game profile according to one of four picture modes and supplies the texts that
 * describe them. One table holds the texts, indexed by the enum's value, and the lookup from text
 * walks the same table through textForm. The transform works on a copy of the baseline, choosing
 * values by mode and memory, and fields that a mode does not name keep their baseline values.
 */
#include "core/catalogue/PictureQualityMode.h"

#include <algorithm>
#include "core/text/PlatformWording.h"

namespace tolvane::catalogue {
namespace {

struct ModeTexts {
    std::string_view text;
    std::string_view title;
    std::string_view subtitle;
    std::string_view symbol;
    std::string_view note;
};

// Rows must stay in the order of the enum, since the mode's number is the index. The first text of
// each row is also what overrides store, so changing it makes existing records fail to decode.
constexpr std::array<ModeTexts, 4> kModes{{
    {"maximumVisuals", "Maximum Picture",
     "Native Retina / 1440p \u00b7 MetalFX Quality \u00b7 Highest safe textures & lighting", "sparkles.tv.fill",
     "Picture Mode: Maximum Picture (MetalFX/FSR Quality, Apple Silicon safe texture ceiling)."},
    {"balanced60", "60 FPS Calibrated",
     "Locked 60 FPS cadence \u00b7 1440p FSR/MetalFX Quality \u00b7 Best frame pacing",
     "gauge.with.dots.needle.67percent",
     "Picture Mode: 60 FPS Calibrated (locked 16.6 ms cadence on 120 Hz ProMotion)."},
    {"proMotion120", "120 Hz ProMotion",
     "High refresh target \u00b7 120 Hz ProMotion \u00b7 Balanced upscaling for smoothness", "bolt.fill",
     "Picture Mode: 120 Hz ProMotion (prioritizes high refresh & low input latency)."},
    {"batteryQuiet", "Quiet / Battery",
     "Cool fans & low watts \u00b7 1080p \u00b7 60 Hz cap \u00b7 Extended unplugged play", "leaf.fill",
     "Picture Mode: Quiet / Battery (1080p 60 Hz cap for quiet fans)."},
}};

const ModeTexts& texts(PictureQualityMode mode) { return kModes[static_cast<std::size_t>(mode)]; }

// Machines below this much memory get the lighter settings of each mode.
constexpr std::int64_t kRoomyRamGiB = 9;
// Machines with at least this much memory may render at the panel's own resolution.
constexpr std::int64_t kPanelResolutionRamGiB = 24;

}  // namespace

std::string_view textForm(PictureQualityMode mode) { return texts(mode).text; }
std::string_view title(PictureQualityMode mode) { return texts(mode).title; }
std::string_view subtitle(PictureQualityMode mode) { return text::platformWordingOfFixedText(texts(mode).subtitle); }
std::string_view symbol(PictureQualityMode mode) { return texts(mode).symbol; }

// The match is exact, including case; other text, the empty one included, gives no mode.
std::optional<PictureQualityMode> pictureQualityModeFromText(std::string_view text) {
    for (PictureQualityMode mode : kAllPictureQualityModes) {
        if (textForm(mode) == text) return mode;
    }
    return std::nullopt;
}

model::GameProfile transform(PictureQualityMode mode, const model::GameProfile& baseline, std::int64_t ramGiB,
                             const std::optional<std::string>& panelPixelResolution) {
    model::GameProfile profile = baseline;
    // Whole GiB are compared, so 8 counts as small and 9 as roomy.
    const bool roomy = ramGiB >= kRoomyRamGiB;
    switch (mode) {
    case PictureQualityMode::maximumVisuals:
        // The panel's resolution needs both a known value and 24 GiB; otherwise 1440p is used,
        // even on small machines. The tier climbs with memory: 8 GiB gives "Medium", 16 gives
        // "Max" and 24 gives "Ultra". The refresh rate stays the baseline's.
        profile.resolution =
            panelPixelResolution && ramGiB >= kPanelResolutionRamGiB ? *panelPixelResolution : "2560x1440";
        profile.upscaleMode = "FSR 2 Quality";
        profile.qualityTier = !roomy ? "Medium" : ramGiB < kPanelResolutionRamGiB ? "Max" : "Ultra";
        break;
    case PictureQualityMode::balanced60:
        // Memory decides resolution and upscaling here, but the quality tier is left as it was.
        profile.resolution = roomy ? "2560x1440" : "1920x1080";
        profile.upscaleMode = roomy ? "FSR 2 Quality" : "FSR 2 Balanced";
        profile.refreshRateHz = 60;
        break;
    case PictureQualityMode::proMotion120:
        profile.resolution = roomy ? "2560x1440" : "1920x1080";
        profile.upscaleMode = "FSR 2 Balanced";
        profile.qualityTier = roomy ? "Medium" : "Low";
        profile.refreshRateHz = 120;
        break;
    case PictureQualityMode::batteryQuiet:
        profile.resolution = "1920x1080";
        profile.upscaleMode = "FSR 2 Balanced";
        profile.qualityTier = "Medium";
        profile.refreshRateHz = 60;
        // A cap, not a target: 8 virtual CPUs become 4, while 2 stay 2.
        profile.virtualCPUs = std::min<std::int64_t>(baseline.virtualCPUs, 4);
        break;
    }
    // Appended on every call, so transforming an already transformed profile leaves the notes of
    // both modes.
    profile.notes.emplace_back(text::platformWordingOfFixedText(texts(mode).note));
    return profile;
}

}  // namespace tolvane::catalogue
