/*
 * Checks how the HUD choice moves between the settings object, the stored preferences and the
 * bottle's configuration file. Each settings object gets a callable that returns the configuration
 * path, and its construction alone resets both flags. Preferences are read back straight after
 * construction, while the file is polled until the starting value shows up. The last test calls
 * the write function directly on a damaged file and follows the report and the copy that come of
 * it.
 */
#include "app/crossover/HUDSettings.h"

#include <gtest/gtest.h>

#include "app/files/StateFiles.h"
#include "app/settings/Defaults.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/support/RawPreferences.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using optimize::testing::eventually;

std::optional<std::string> hudEnabled(const fs::path& config) {
    // The result is optional, and an empty one never equals "0", so polling for "0" keeps waiting
    // while the variable is missing.
    return patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", tolvane::testing::readFile(config));
}

TEST(HUDSettings, EveryStartBeginsHiddenAndCompactEverywhere) {
    const tolvane::testing::TempDir bottle;
    const fs::path config = bottle.write("cxbottle.conf", "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n");
    // Both stored flags and the file start out opposite to the expected state, so leftover values
    // cannot satisfy the checks.
    Defaults::write(prefs::kHUDVisible, true);
    Defaults::write(prefs::kHUDCompact, false);
    HUDSettings settings([&] { return config; });
    EXPECT_FALSE(settings.isVisible());
    EXPECT_TRUE(settings.isCompact());
    EXPECT_EQ(Defaults::storedFlag(prefs::kHUDVisible), false);
    EXPECT_EQ(Defaults::storedFlag(prefs::kHUDCompact), true);
    ASSERT_TRUE(eventually([&] { return hudEnabled(config) == "0"; }));
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_LOG_ENABLED", tolvane::testing::readFile(config)), "1")
        << "logging stays on for telemetry";
}

TEST(HUDSettings, ChangesAreSavedAndWrittenSameValuesWriteNothing) {
    const tolvane::testing::TempDir bottle;
    const fs::path config = bottle.write("cxbottle.conf", "[EnvironmentVariables]\n");
    HUDSettings settings([&] { return config; });
    // The starting write has to land first, or it could be mixed up with what the setters write
    // below.
    ASSERT_TRUE(eventually([&] { return hudEnabled(config) == "0"; }));

    // A string stands where the flag belongs. Writing false again would replace it, which
    // comparing flag values could not show.
    tolvane::testing::plantPreference(prefs::kHUDVisible.name, QStringLiteral("marker"));
    settings.setVisible(false);
    EXPECT_EQ(tolvane::testing::plantedPreference(prefs::kHUDVisible.name), QStringLiteral("marker"))
        << "the same value writes nothing";

    settings.setVisible(true);
    EXPECT_EQ(Defaults::storedFlag(prefs::kHUDVisible), true);
    EXPECT_EQ(hudEnabled(config), "1");
    // Taken after the HUD was switched on, so a difference below can come only from the compact
    // toggle.
    const std::string compactText = tolvane::testing::readFile(config);
    settings.setCompact(false);
    EXPECT_EQ(Defaults::storedFlag(prefs::kHUDCompact), false);
    EXPECT_NE(tolvane::testing::readFile(config), compactText) << "the layout variables follow both toggles";
    EXPECT_EQ(hudEnabled(config), "1");
}

TEST(HUDSettings, ABottleWithoutConfigurationStillKeepsTheChoice) {
    const tolvane::testing::TempDir bottle;
    const fs::path config = bottle.path() / "cxbottle.conf";
    HUDSettings settings([&] { return config; });
    settings.setVisible(true);
    settings.setCompact(false);
    EXPECT_TRUE(settings.isVisible());
    EXPECT_FALSE(settings.isCompact());
    EXPECT_EQ(Defaults::storedFlag(prefs::kHUDVisible), true);
    // Absence proves something only once pending work has had time to run.
    optimize::testing::settle();
    EXPECT_FALSE(fs::exists(config));
}

// A configuration cut off partway is left as it is with a copy beside it, and told once with the copy's name,
// though every launch's write meets it again.
TEST(HUDSettings, ADamagedConfigurationIsLeftAsItIsAndToldOnce) {
    const tolvane::testing::TempDir bottle;
    // The text stops inside a quoted variable name, with no closing quote.
    const std::string cut = "[Bottle]\n\"Template\" = \"win10_64\"\n\n[EnvironmentVariables]\n\"MTL_HUD_EN";
    const fs::path config = bottle.write("cxbottle.conf", cut);
    (void)statefiles::takeSetAside(bottle.path());
    // The two calls pass opposite flags, so the second is no repeat of the first.
    writeHUDVariables(config, true, false);
    writeHUDVariables(config, false, true);
    EXPECT_EQ(tolvane::testing::readFile(config), cut);
    const std::vector<statefiles::SetAsideFile> told = statefiles::takeSetAside(bottle.path());
    // Reports from before the writes were taken and dropped above, so a single entry means the
    // second write added none.
    ASSERT_EQ(told.size(), 1U);
    EXPECT_TRUE(told[0].copy.filename().string().starts_with("cxbottle.conf.unreadable-"));
    EXPECT_EQ(tolvane::testing::readFile(told[0].copy), cut);
    EXPECT_EQ(statefiles::setAsideBanner(told, bottle.path()),
              "Some of Tolvane's files could not be read: cxbottle.conf could not be read whole (it looks damaged), "
              "so it was left as it is, with a copy beside it as " +
                  told[0].copy.filename().string() + ".");
}

}  // namespace
}  // namespace tolvane::app
