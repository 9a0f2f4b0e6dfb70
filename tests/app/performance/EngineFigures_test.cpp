/*
 * Checks the small pure functions that turn engine facts into tiles, status pills and readout
 * chips. Each takes plain values or optionals and returns a text with a tint, so the tests need no
 * runtime or fixture and compare whole results where they can. An empty optional means not known
 * or not measured yet, and must lead to a neutral tile or to no chips, never to a made-up figure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/performance/EngineFigures.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::performance {
namespace {

// Passes the expected text through the same platform wording as the pill, so the comparison does
// not depend on how that wording changes a name.
QString worded(const char* text) { return QString::fromStdString(tolvane::text::platformWording(text)); }

TEST(EngineFigures, PickerPutsTheActiveBottleFirstOnlyWhenTheListLacksIt) {
    EXPECT_EQ(bottleOptions({"A", "C"}, "B"), QStringList({"B", "A", "C"}));
    // An active bottle already in the list keeps its place, so the order does not jump when it is
    // selected.
    EXPECT_EQ(bottleOptions({"A", "B", "C"}, "B"), QStringList({"A", "B", "C"}));
    // With no bottles at all the active name is not added, and the picker stays empty.
    EXPECT_EQ(bottleOptions({}, "B"), QStringList());
}

TEST(EngineFigures, FreeDiskIsColouredByItsUnroundedValue) {
    const FactTile unknown = freeDiskTile(std::nullopt);
    EXPECT_EQ(unknown.value, "Unknown");
    EXPECT_EQ(unknown.tint, Tint::secondary);
    EXPECT_EQ(unknown.detail, "Minimum 150 GB for sparse VM image");
    EXPECT_EQ(freeDiskTile(150.0).tint, Tint::green);
    // The text rounds 149.6 to 150 GB, yet the value is under the 150 GB minimum, so the tint must
    // still warn.
    const FactTile almost = freeDiskTile(149.6);
    EXPECT_EQ(almost.value, "150 GB");
    EXPECT_EQ(almost.tint, Tint::orange);
}

TEST(EngineFigures, PlanTilesShowTheProfileOrPointToTheBenchmark) {
    model::GameProfile profile;
    profile.virtualCPUs = 8;
    profile.guestMemoryMiB = 16'384;
    profile.refreshRateHz = 120;
    EXPECT_EQ(guestCPUTile(profile).value, "8 vCPUs");
    EXPECT_EQ(guestMemoryTile(profile).value, "16 GiB · 120 Hz");
    EXPECT_EQ(guestMemoryTile(profile).tint, Tint::accent);
    // Whole GiB are cut, not rounded: 6,000 / 1,024 is about 5.86 and shows 5, and 12,800 / 1,024
    // is 12.5 and shows 12.
    profile.guestMemoryMiB = 6'000;
    EXPECT_EQ(guestMemoryTile(profile).value, "5 GiB · 120 Hz");
    profile.guestMemoryMiB = 12'800;
    EXPECT_EQ(guestMemoryTile(profile).value, "12 GiB · 120 Hz");
    // Without a profile both tiles give the same hint, so one loop covers them.
    for (const FactTile& tile : {guestCPUTile(std::nullopt), guestMemoryTile(std::nullopt)}) {
        EXPECT_EQ(tile.value, "Not benchmarked");
        EXPECT_EQ(tile.detail, "Run Benchmark Lab to compute");
        EXPECT_EQ(tile.tint, Tint::secondary);
    }
}

TEST(EngineFigures, HypervisorTileNamesThisSystemsCheck) {
    EXPECT_EQ(hypervisorTile(true).detail, "/dev/kvm present");
    EXPECT_EQ(hypervisorTile(true).tint, Tint::green);
    EXPECT_EQ(hypervisorTile(false).value, "Unavailable");
    EXPECT_EQ(hypervisorTile(false).tint, Tint::red);
}

TEST(EngineFigures, PillsFollowWhatIsInstalled) {
    struct Row {
        const char* name;
        StatusPill pill;
        StatusPill expected;
    };
    // The first argument of crossOverPill is Steam in the bottle, and it is enough for Ready even
    // when CrossOver is absent. enginePill keeps the given label and turns green on either flag.
    // launchersPill takes its total from the caller, and one installed launcher already makes it
    // green.
    const std::vector<Row> rows = {
        {"steam in bottle without CrossOver",
         crossOverPill(true, false),
         {"Ready", "checkmark.circle.fill", Tint::green}},
        {"CrossOver without Steam",
         crossOverPill(false, true),
         {"Steam Bottle Needed", "exclamationmark.triangle.fill", Tint::orange}},
        {"nothing", crossOverPill(false, false), {"Not Installed", "xmark.circle", Tint::secondary}},
        {"engine with Steam", enginePill("CrossOver · Steam", true, false), {"CrossOver · Steam", "cpu", Tint::green}},
        {"engine with Whisky", enginePill("Whisky · Steam", false, true), {"Whisky · Steam", "cpu", Tint::green}},
        {"no engine", enginePill("No engine", false, false), {"No engine", "cpu", Tint::orange}},
        {"whisky", whiskyPill(true), {worded("Whisky Installed"), "checkmark.circle.fill", Tint::green}},
        {"no whisky", whiskyPill(false), {worded("Whisky Not Found"), "minus.circle", Tint::secondary}},
        {"toolkit", toolkitPill(true), {"Toolkit Imported", "sparkles", Tint::green}},
        {"no toolkit", toolkitPill(false), {"Toolkit Not Imported", "tray.and.arrow.down", Tint::orange}},
        {"virtual machine", steamOSPill(true), {"Installed", "checkmark.circle.fill", Tint::green}},
        {"no virtual machine", steamOSPill(false), {"Not Installed", "circle.dashed", Tint::secondary}},
        {"no launcher", launchersPill(0, 10), {"0/10 Installed", "arrow.down.circle", Tint::secondary}},
        {"one launcher", launchersPill(1, 10), {"1/10 Installed", "checkmark.circle.fill", Tint::green}},
        {"total follows the list", launchersPill(2, 3), {"2/3 Installed", "checkmark.circle.fill", Tint::green}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.pill, row.expected);
    }
}

TEST(EngineFigures, ReadoutShowsTheHUDThenTheGraphicsStateOnceRead) {
    // The HUD state gates the whole readout: a graphics state alone yields no chips.
    EXPECT_TRUE(readoutChips(std::nullopt, patchers::GraphicsState{}).empty());
    patchers::HUDState hud;
    hud.overlayEnabled = true;
    hud.loggingEnabled = false;
    hud.compact = true;
    // With no graphics state read, the row ends after the three HUD chips. Logging that is off is
    // orange, while an overlay that is off is merely neutral.
    EXPECT_EQ(readoutChips(hud, std::nullopt), (std::vector<ReadoutChip>{{"MANGOHUD", "1", Tint::accent},
                                                                         {"MangoHud log", "0", Tint::orange},
                                                                         {"Layout", "Compact", Tint::secondary}}));
    patchers::GraphicsState graphics;
    graphics.metalFXEnabled = true;
    graphics.msyncEnabled = false;
    // A default HUD state means overlay and log off and the full layout. MSync off is orange,
    // unlike the neutral D3DM_MTL4, whose field is left at its default.
    const std::vector<ReadoutChip> chips = readoutChips(patchers::HUDState{}, graphics);
    EXPECT_EQ(chips, (std::vector<ReadoutChip>{{"MANGOHUD", "0", Tint::secondary},
                                               {"MangoHud log", "0", Tint::orange},
                                               {"Layout", "Full", Tint::secondary},
                                               {"MetalFX", "ON", Tint::purple},
                                               {"D3DM_MTL4", "OFF", Tint::secondary},
                                               {"MSync", "OFF", Tint::orange}}));
    graphics.metal4Enabled = true;
    graphics.msyncEnabled = true;
    const std::vector<ReadoutChip> on = readoutChips(patchers::HUDState{}, graphics);
    // Indexes 4 and 5 follow from the fixed order: three HUD chips, then MetalFX at 3, D3DM_MTL4
    // and MSync.
    EXPECT_EQ(on[4], (ReadoutChip{"D3DM_MTL4", "ON", Tint::blue}));
    EXPECT_EQ(on[5], (ReadoutChip{"MSync", "ON", Tint::green}));
}

}  // namespace
}  // namespace tolvane::app::performance
