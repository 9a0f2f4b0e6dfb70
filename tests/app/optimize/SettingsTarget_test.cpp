/*
 * Checks how catalogue rows become settings files inside a bottle, using a temporary folder as the
 * bottle and crossover as the Windows user. The list from settingsTargets, the single lookup
 * settingsTarget and the id set from settingsTargetIDs are held against the catalogue or against
 * one another, so the three must agree on which games qualify. Paths are then checked for letter
 * case, since the bottle may spell its folders differently from the catalogue.
 */
#include "app/optimize/SettingsTarget.h"

#include <gtest/gtest.h>

#include "core/catalogue/GameCatalog.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::optimize {
namespace {

namespace fs = std::filesystem;
using patchers::ConfigFormat;

TEST(SettingsTargets, CatalogueRowsWithAFileBelowDriveCInCatalogueOrder) {
    const tolvane::testing::TempDir bottle;
    const std::vector<SettingsTarget> targets = settingsTargets(bottle.path(), "crossover");
    ASSERT_FALSE(targets.empty());
    // Every target is a catalogue row with a format and a path that is neither beside the game nor in the registry.
    std::size_t row = 0;
    // The row cursor moves forward and is not reset, so a target whose catalogue row lies before
    // that of the previous target finds no match and runs the cursor off the end.
    const auto& rows = catalogue::definitions();
    for (const SettingsTarget& target : targets) {
        while (row < rows.size() && rows[row].appID != target.appID) ++row;
        ASSERT_LT(row, rows.size()) << target.name << " out of catalogue order";
        EXPECT_NE(target.configFormat, ConfigFormat::none);
        EXPECT_EQ(target.configFormat, rows[row].configFormat);
        EXPECT_EQ(target.name, rows[row].title);
        EXPECT_TRUE(target.autoApplies);
        EXPECT_TRUE(target.settingsURL.string().starts_with((bottle.path() / "drive_c/users/crossover/").string()));
    }
    for (const catalogue::GameDefinition& definition : rows) {
        // The lookup is tested in both directions: a row that fails one of these conditions must
        // give no target. The path is optional, so its presence is tested before it is
        // dereferenced.
        const bool resolvable = definition.configFormat != ConfigFormat::none && definition.relativeSettingsPath &&
                                !definition.relativeSettingsPath->starts_with("<game>") &&
                                !definition.relativeSettingsPath->starts_with("HKCU");
        EXPECT_EQ(settingsTarget(definition.appID, bottle.path(), "crossover").has_value(), resolvable)
            << definition.title;
    }
    const auto rdr2 = settingsTarget(1174180, bottle.path(), "crossover");
    ASSERT_TRUE(rdr2);
    EXPECT_EQ(rdr2->configFormat, ConfigFormat::rdr2XML);
    EXPECT_EQ(rdr2->settingsURL, bottle.path() /
                                     "drive_c/users/crossover/Documents/Rockstar Games/"
                                     "Red Dead Redemption 2/Settings/system.xml");
    EXPECT_FALSE(settingsTarget(4242, bottle.path(), "crossover")) << "not in the catalogue";
    EXPECT_FALSE(settingsTarget(1174180, bottle.path(), "../escape")) << "a user name that leaves the bottle";
}

TEST(SettingsTargets, TheIdsAreThoseOfTheTargets) {
    const tolvane::testing::TempDir bottle;
    std::unordered_set<std::uint32_t> expected;
    for (const SettingsTarget& target : settingsTargets(bottle.path(), "crossover")) expected.insert(target.appID);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(settingsTargetIDs(bottle.path(), "crossover"), expected);
    EXPECT_TRUE(settingsTargetIDs(bottle.path(), "../escape").empty()) << "a user name that leaves the bottle";
}

TEST(SettingsTargets, PathsTakeTheSpellingFoundOnDisk) {
    const tolvane::testing::TempDir bottle;
    const fs::path onDisk = bottle.write(
        "drive_c/USERS/CrossOver/documents/rockstar games/Red Dead Redemption 2/"
        "SETTINGS/System.XML",
        "<x/>");
    EXPECT_EQ(settingsTarget(1174180, bottle.path(), "crossover")->settingsURL, onDisk);
    // With the file gone there is no spelling to copy for it, so its name falls back to the
    // catalogue's system.xml while the folders keep theirs, SETTINGS included.
    fs::remove(onDisk);
    EXPECT_EQ(settingsTarget(1174180, bottle.path(), "crossover")->settingsURL, onDisk.parent_path() / "system.xml")
        << "a file not written yet lies in the folder that exists";
}

}  // namespace
}  // namespace tolvane::app::optimize
