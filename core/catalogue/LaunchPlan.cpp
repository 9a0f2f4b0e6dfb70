/*
 * Combines a baseline profile, a picture mode and a user's override into the settings of one
 * launch, and lists what changed. A launch takes each choice from the override first, then from
 * the global setting, the catalogue or a fixed default. The editor's preview uses the same
 * transform and field copy but fixed machine figures, so it can differ from the launch. The
 * comparison only reads two finished profiles and the override.
 */
#include "core/catalogue/LaunchPlan.h"

#include "core/catalogue/GameCatalog.h"
#include "core/text/DecimalNumber.h"
#include "core/text/UnicodeText.h"

namespace tolvane::catalogue {
namespace {

// The memory the override editor assumes when it previews a picture mode.
constexpr std::int64_t kPreviewRamGiB = 16;

// Copies only the fields that are set. It must run after transform, which would otherwise
// overwrite them: with batteryQuiet and a "Low" tier, transform writes "Medium" and this step puts
// "Low" back.
void applyProfileFields(const PerGameOverride& override, model::GameProfile& profile) {
    if (override.resolution) profile.resolution = *override.resolution;
    if (override.upscaleMode) profile.upscaleMode = *override.upscaleMode;
    if (override.qualityTier) profile.qualityTier = *override.qualityTier;
    if (override.refreshRateHz) profile.refreshRateHz = *override.refreshRateHz;
}

std::string joinedWords(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

}  // namespace

model::GraphicsBackendID catalogueBackend(std::uint32_t appID) {
    using B = model::GraphicsBackendID;
    const GameDefinition* game = definition(appID);
    if (!game) return B::d3dMetal;
    // The order of these tests matters. A dxmt recommendation wins even for a title that needs
    // Direct3D 12, whereas dxvk, venus and tltr are honoured only when it does not. Other values,
    // and ids without a catalogue row, end at d3dMetal.
    if (game->recommendedBackend == B::dxmt) return B::dxmt;
    if (game->facts.needsDirect3D12) return B::d3dMetal;
    switch (game->recommendedBackend) {
    case B::dxvk:
    case B::venus:
    case B::tltr: return game->recommendedBackend;
    default: return B::d3dMetal;
    }
}

ResolvedLaunchPlan resolveLaunchPlan(const LaunchPlanInputs& inputs) {
    const std::optional<PerGameOverride>& override = inputs.override;
    ResolvedLaunchPlan plan;
    plan.appID = inputs.appID;
    plan.pictureMode = override && override->pictureMode ? *override->pictureMode : inputs.globalPictureMode;
    plan.profile = transform(plan.pictureMode, inputs.baseline, inputs.ramGiB, inputs.panelPixelResolution);
    if (override) {
        applyProfileFields(*override, plan.profile);
        plan.extraArgs = override->trimmedArgs();
    }
    // The test is for presence, not value, so a stored false turns fill-screen off even when the
    // global setting is on.
    plan.fillScreen = override && override->fillScreen ? *override->fillScreen : inputs.globalFillScreen;
    plan.engine = override && override->preferredEngine ? *override->preferredEngine : model::EngineID::wine;
    plan.backend = override && override->graphicsBackend ? *override->graphicsBackend : catalogueBackend(inputs.appID);
    return plan;
}

model::GameProfile applyOverride(const std::optional<PerGameOverride>& override, const model::GameProfile& profile) {
    if (!override || override->isEmpty()) return profile;
    // At the preview's 16 GiB, maximumVisuals gives "2560x1440" and "Max". A launch on a 32 GiB
    // machine with a known panel resolution would give that resolution and "Ultra".
    model::GameProfile result =
        override->pictureMode ? transform(*override->pictureMode, profile, kPreviewRamGiB, std::nullopt) : profile;
    applyProfileFields(*override, result);
    return result;
}

std::vector<ProfileDiffRow> diff(const model::GameProfile& baseline, const model::GameProfile& effective,
                                 const std::optional<PerGameOverride>& override) {
    const auto number = [](std::int64_t value) { return text::formatInteger(value); };
    // Texts read from different files may spell one accented letter in two ways; the user sees no change.
    const auto differ = [](std::string_view a, std::string_view b) { return !text::canonicallyEqual(a, b); };
    // Guest memory is shown in whole GiB but compared in MiB, so 8192 against 8704 reads "8 GiB"
    // on both sides and is still marked as modified.
    std::vector<ProfileDiffRow> rows{
        {"Resolution", baseline.resolution, effective.resolution, differ(baseline.resolution, effective.resolution)},
        {"Upscaling", baseline.upscaleMode, effective.upscaleMode, differ(baseline.upscaleMode, effective.upscaleMode)},
        {"Quality Tier", baseline.qualityTier, effective.qualityTier,
         differ(baseline.qualityTier, effective.qualityTier)},
        {"Refresh Rate", number(baseline.refreshRateHz) + " Hz", number(effective.refreshRateHz) + " Hz",
         baseline.refreshRateHz != effective.refreshRateHz},
        {"Virtual CPUs", number(baseline.virtualCPUs), number(effective.virtualCPUs),
         baseline.virtualCPUs != effective.virtualCPUs},
        {"Guest Memory", number(baseline.guestMemoryMiB / 1024) + " GiB",
         number(effective.guestMemoryMiB / 1024) + " GiB", baseline.guestMemoryMiB != effective.guestMemoryMiB},
    };
    if (override) {
        const std::vector<std::string> words = override->trimmedArgs();
        // Arguments made only of white space yield no words and so no row. Both optional rows
        // compare against a fixed text rather than the baseline, hence the constant true.
        if (!words.empty()) rows.push_back({"Launch Args", "None", joinedWords(words), true});
        if (override->graphicsBackend) {
            rows.push_back({"Graphics API", "Auto", std::string(model::textForm(*override->graphicsBackend)), true});
        }
    }
    return rows;
}

}  // namespace tolvane::catalogue
