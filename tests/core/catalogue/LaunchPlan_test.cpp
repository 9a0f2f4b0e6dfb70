/*
 * Follows a launch from the tuned baseline profile to the final plan. transform() reshapes the
 * baseline for a picture mode, applyOverride() lays one game's own values over it, and
 * resolveLaunchPlan() joins both with the catalogue's backend. diff() then lists what changed in
 * rows for display. The tests share only the constant kBaseline and copy it before changing
 * anything.
 */
#include <gtest/gtest.h>

#include "core/catalogue/LaunchPlan.h"

namespace tolvane::catalogue {
namespace {

using model::GameProfile;
using model::GraphicsBackendID;

// Resolution, refresh rate and CPU count are high enough that a mode which lowers them shows a
// difference. The single note lets the tests see that a mode adds its own note after the existing
// ones.
const GameProfile kBaseline{8, 8192, 120, "2560x1440", "FSR 2 Quality", "High", {"Tuned from the last benchmark."}};

// The first three fields are the input and the rest is the expected profile. The panel is the
// display's size as text, absent when it is not known.
struct TransformCase {
    PictureQualityMode mode;
    std::int64_t ramGiB;
    std::optional<std::string> panel;
    std::string resolution;
    std::string upscale;
    std::string quality;
    std::int64_t refresh;
    std::int64_t cpus;
};

TEST(LaunchPlan, PictureModeTransforms) {
    using M = PictureQualityMode;
    // Memory decides how far a mode goes. Maximum visuals gives Medium at 8 GiB, Max at 16 and
    // Ultra at 24, and it takes the panel's 3024x1964 at 24 but not at 16. Balanced changes
    // between 8 and 9 GiB: 1920x1080 at 8, 2560x1440 at 9. Without a panel, 24 GiB keeps
    // 2560x1440.
    const std::vector<TransformCase> cases{
        {M::maximumVisuals, 16, "3024x1964", "2560x1440", "FSR 2 Quality", "Max", 120, 8},
        {M::maximumVisuals, 24, "3024x1964", "3024x1964", "FSR 2 Quality", "Ultra", 120, 8},
        {M::maximumVisuals, 24, std::nullopt, "2560x1440", "FSR 2 Quality", "Ultra", 120, 8},
        {M::maximumVisuals, 8, std::nullopt, "2560x1440", "FSR 2 Quality", "Medium", 120, 8},
        {M::balanced60, 8, std::nullopt, "1920x1080", "FSR 2 Balanced", "High", 60, 8},
        {M::balanced60, 9, std::nullopt, "2560x1440", "FSR 2 Quality", "High", 60, 8},
        {M::proMotion120, 16, std::nullopt, "2560x1440", "FSR 2 Balanced", "Medium", 120, 8},
        {M::proMotion120, 8, std::nullopt, "1920x1080", "FSR 2 Balanced", "Low", 120, 8},
        {M::batteryQuiet, 16, std::nullopt, "1920x1080", "FSR 2 Balanced", "Medium", 60, 4},
    };
    for (const TransformCase& test : cases) {
        const GameProfile profile = transform(test.mode, kBaseline, test.ramGiB, test.panel);
        const std::string what = std::string(textForm(test.mode)) + " at " + std::to_string(test.ramGiB);
        EXPECT_EQ(profile.resolution, test.resolution) << what;
        EXPECT_EQ(profile.upscaleMode, test.upscale) << what;
        EXPECT_EQ(profile.qualityTier, test.quality) << what;
        EXPECT_EQ(profile.refreshRateHz, test.refresh) << what;
        EXPECT_EQ(profile.virtualCPUs, test.cpus) << what;
        // No mode touches the guest memory, whatever the host's memory is.
        EXPECT_EQ(profile.guestMemoryMiB, 8192) << what;
        // Exactly one note is added. The ASSERT keeps front() below from being called on an empty
        // list.
        ASSERT_EQ(profile.notes.size(), 2u) << what;
        EXPECT_EQ(profile.notes.front(), kBaseline.notes.front());
    }
    EXPECT_EQ(transform(M::maximumVisuals, kBaseline, 16, std::nullopt).notes.back(),
              "Picture Mode: Maximum Picture (FSR Quality, safe texture ceiling).");
    GameProfile twoCPUs = kBaseline;
    twoCPUs.virtualCPUs = 2;
    // Battery mode lowers 8 CPUs to 4 in the table above, but 2 stay 2: they are neither halved
    // again nor raised to 4.
    EXPECT_EQ(transform(M::batteryQuiet, twoCPUs, 16, std::nullopt).virtualCPUs, 2);
}

// Fixes everything but the app ID and the override: maximum visuals, fill screen on, 16 GiB and no
// known panel. Tests that expect an untouched profile must call transform() with the same mode and
// memory.
LaunchPlanInputs inputsFor(std::uint32_t appID, std::optional<PerGameOverride> override = std::nullopt) {
    return LaunchPlanInputs{appID, kBaseline,   PictureQualityMode::maximumVisuals, true, std::move(override),
                            16,    std::nullopt};
}

TEST(LaunchPlan, CatalogueBackendWithoutOverride) {
    // A concrete backend such as dxmt passes through to the plan. The catalogue lists 570 with the
    // recommended backend, which becomes d3dMetal here, and so does ID 1, which has no catalogue
    // row.
    const std::vector<std::pair<std::uint32_t, GraphicsBackendID>> cases{
        {1174180, GraphicsBackendID::d3dMetal},
        {1782210, GraphicsBackendID::dxmt},
        {570, GraphicsBackendID::d3dMetal},
        {1, GraphicsBackendID::d3dMetal},
    };
    for (const auto& [appID, backend] : cases) {
        const ResolvedLaunchPlan plan = resolveLaunchPlan(inputsFor(appID));
        EXPECT_EQ(plan.backend, backend) << appID;
        EXPECT_EQ(plan.engine, model::EngineID::wine);
        EXPECT_TRUE(plan.extraArgs.empty());
        EXPECT_TRUE(plan.fillScreen);
        EXPECT_EQ(plan.profile, transform(PictureQualityMode::maximumVisuals, kBaseline, 16, std::nullopt));
    }
}

TEST(LaunchPlan, OverridesReplaceTheReshapedProfile) {
    // The override's picture mode replaces the requested one and reshapes first; its single fields
    // go on top. Battery mode would give 1920x1080, but the override's 2560x1440 wins, while tier,
    // upscaling and refresh rate stay as the mode set them. The note belongs to the mode, so it
    // still speaks of 1080p.
    PerGameOverride battery;
    battery.pictureMode = PictureQualityMode::batteryQuiet;
    battery.resolution = "2560x1440";
    battery.customLaunchArguments = " -dx12  -windowed ";
    const ResolvedLaunchPlan plan = resolveLaunchPlan(inputsFor(1174180, battery));
    EXPECT_EQ(plan.profile.resolution, "2560x1440");
    EXPECT_EQ(plan.profile.upscaleMode, "FSR 2 Balanced");
    EXPECT_EQ(plan.profile.qualityTier, "Medium");
    EXPECT_EQ(plan.profile.refreshRateHz, 60);
    EXPECT_EQ(plan.profile.notes.back(), "Picture Mode: Quiet / Battery (1080p 60 Hz cap for quiet fans).");
    EXPECT_EQ(plan.pictureMode, PictureQualityMode::batteryQuiet);
    EXPECT_EQ(plan.extraArgs, (std::vector<std::string>{"-dx12", "-windowed"}));

    // Without a picture mode in the override, the requested one still applies. Fill screen, engine
    // and backend belong to the plan, so the profile equals the one without an override.
    PerGameOverride windowed;
    windowed.fillScreen = false;
    windowed.preferredEngine = model::EngineID::vm;
    windowed.graphicsBackend = GraphicsBackendID::dxvk;
    const ResolvedLaunchPlan second = resolveLaunchPlan(inputsFor(1174180, windowed));
    EXPECT_FALSE(second.fillScreen);
    EXPECT_EQ(second.engine, model::EngineID::vm);
    EXPECT_EQ(second.backend, GraphicsBackendID::dxvk);
    EXPECT_EQ(second.profile, transform(PictureQualityMode::maximumVisuals, kBaseline, 16, std::nullopt));
}

TEST(LaunchPlan, ApplyOverrideAlone) {
    PerGameOverride engineOnly;
    // The engine is not part of a profile, so nothing changes, not even the notes.
    engineOnly.preferredEngine = model::EngineID::vm;
    EXPECT_EQ(applyOverride(engineOnly, kBaseline), kBaseline);
    EXPECT_EQ(applyOverride(std::nullopt, kBaseline), kBaseline);

    PerGameOverride blankArguments;
    blankArguments.customLaunchArguments = " \t";
    EXPECT_EQ(applyOverride(blankArguments, kBaseline), kBaseline);

    PerGameOverride emptyTier;
    // An empty text that is set replaces High; only an absent field leaves the baseline value in
    // place.
    emptyTier.qualityTier = "";
    GameProfile expected = kBaseline;
    expected.qualityTier = "";
    EXPECT_EQ(applyOverride(emptyTier, kBaseline), expected);

    PerGameOverride proMotion;
    // applyOverride() takes no memory size or panel. The result matches the 16 GiB row for this
    // mode in the table above, not the 8 GiB row with its 1920x1080 and Low.
    proMotion.pictureMode = PictureQualityMode::proMotion120;
    const GameProfile reshaped = applyOverride(proMotion, kBaseline);
    EXPECT_EQ(reshaped.resolution, "2560x1440");
    EXPECT_EQ(reshaped.qualityTier, "Medium");
    EXPECT_EQ(reshaped.refreshRateHz, 120);
    EXPECT_EQ(reshaped.notes.back(), "Picture Mode: 120 Hz ProMotion (prioritizes high refresh & low input latency).");
}

TEST(LaunchPlan, ProfileDiffRows) {
    const std::vector<ProfileDiffRow> same = diff(kBaseline, kBaseline, std::nullopt);
    // Six rows are always present, changed or not, and the tests here find them by position: 2 is
    // the quality tier, 3 the refresh rate, 5 the guest memory.
    ASSERT_EQ(same.size(), 6u);
    for (const ProfileDiffRow& row : same) EXPECT_FALSE(row.isModified) << row.key;
    EXPECT_EQ(same[3], (ProfileDiffRow{"Refresh Rate", "120 Hz", "120 Hz", false}));
    EXPECT_EQ(same[5], (ProfileDiffRow{"Guest Memory", "8 GiB", "8 GiB", false}));

    GameProfile effective = kBaseline;
    // 8200 MiB is slightly more than 8 GiB and is shown as 8 GiB. The row must still count as
    // modified, so the flag has to come from the exact MiB values and not from the two shown
    // texts.
    effective.guestMemoryMiB = 8200;
    PerGameOverride override;
    // Launch arguments and backend have no place in the profile, so they come from the override
    // and add rows 6 and 7. The arguments are shown as split words joined by single spaces, and
    // None and Auto stand in for the baseline.
    override.customLaunchArguments = "-dx12 \t\n -windowed";
    override.graphicsBackend = GraphicsBackendID::dxmt;
    const std::vector<ProfileDiffRow> rows = diff(kBaseline, effective, override);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5], (ProfileDiffRow{"Guest Memory", "8 GiB", "8 GiB", true}));
    EXPECT_EQ(rows[6], (ProfileDiffRow{"Launch Args", "None", "-dx12 -windowed", true}));
    EXPECT_EQ(rows[7], (ProfileDiffRow{"Graphics API", "Auto", "dxmt", true}));
}

// A text read back from a file may spell an accented letter as one code point or as a letter and a combining
// mark; both read the same, so the row is not modified. Other differences still are.
TEST(LaunchPlan, ProfileDiffComparesTextsAsTheyRead) {
    struct Case {
        const char* name;
        std::string baseline;
        std::string effective;
        bool modified;
    };
    // The bytes C3 A9 are é as one code point, and e followed by CC 81 is the same letter with a
    // combining acute accent. C3 A8 is è, a different letter. FF can never occur in valid UTF-8,
    // so that text must still differ from plain High.
    for (const Case& c : {Case{"ComposedAndDecomposed", "Qualit\xC3\xA9", "Qualite\xCC\x81", false},
                          Case{"Identical", "High", "High", false}, Case{"OtherLetter", "High", "high", true},
                          Case{"OtherAccent", "Qualit\xC3\xA9", "Qualit\xC3\xA8", true},
                          Case{"InvalidBytes", "High\xFF", "High", true}}) {
        GameProfile baseline = kBaseline;
        GameProfile effective = kBaseline;
        baseline.qualityTier = c.baseline;
        effective.qualityTier = c.effective;
        const std::vector<ProfileDiffRow> rows = diff(baseline, effective, std::nullopt);
        // The row carries both texts exactly as they were given; only the comparison treats the
        // two spellings as one.
        EXPECT_EQ(rows[2], (ProfileDiffRow{"Quality Tier", c.baseline, c.effective, c.modified})) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::catalogue
