/*
 * Pins the graphics presets and browser agent profiles as tables of fixed values: names, order,
 * look settings and agent text. Names are read back by exact match, so changing one affects both
 * directions of the conversion.
 */
#include "app/webgames/WebGraphicsPreset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::app::webgames {
namespace {

TEST(WebGraphicsPreset, ListsItsPresetsWithTheirLooks) {
    struct Row {
        WebGraphicsPreset preset;
        const char* name;
        PresetLook look;
    };
    // Rows stand in the same order as kAllWebGraphicsPresets, because the loop below compares the
    // two index by index.
    const std::vector<Row> rows = {
        {WebGraphicsPreset::native, "Native", {1.0, 1.0, 1.0, false, false}},
        {WebGraphicsPreset::crispRetro, "Crisp Retro", {1.02, 1.08, 1.06, true, false}},
        {WebGraphicsPreset::vividPro, "Vivid Pro", {1.04, 1.13, 1.2, false, false}},
        {WebGraphicsPreset::crtArcade, "CRT Arcade", {1.05, 1.12, 1.1, true, true}},
        {WebGraphicsPreset::nightComfort, "Night", {0.92, 1.04, 0.88, false, false}},
    };
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(rows.size(), kAllWebGraphicsPresets.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(kAllWebGraphicsPresets[i], row.preset);
        EXPECT_EQ(rawValue(row.preset), row.name);
        EXPECT_EQ(webGraphicsPreset(row.name), row.preset);
        const PresetLook look = lookOf(row.preset);
        // Exact comparison of doubles works here because these are plain constants with no
        // arithmetic behind them. Comparing field by field also makes a failure name the setting
        // that differs.
        EXPECT_EQ(look.brightness, row.look.brightness) << row.name;
        EXPECT_EQ(look.contrast, row.look.contrast) << row.name;
        EXPECT_EQ(look.saturation, row.look.saturation) << row.name;
        EXPECT_EQ(look.pixelSharpness, row.look.pixelSharpness) << row.name;
        EXPECT_EQ(look.crtScanlines, row.look.crtScanlines) << row.name;
    }
    EXPECT_EQ(webGraphicsPreset("night"), std::nullopt);
    // The shown name is "Night", although the enumerator is nightComfort; a name made from the
    // enumerator is refused.
    EXPECT_EQ(webGraphicsPreset("Night Comfort"), std::nullopt);
}

TEST(WebGraphicsPreset, AgentProfilesNameTheirAgent) {
    EXPECT_EQ(rawValue(WebBrowserAgentProfile::optimizedWebKit), "Tolvane Fast WebGL");
    EXPECT_EQ(rawValue(WebBrowserAgentProfile::firefoxCompat), "Firefox Compatibility");
    EXPECT_EQ(webBrowserAgentProfile("Firefox Compatibility"), WebBrowserAgentProfile::firefoxCompat);
    EXPECT_EQ(webBrowserAgentProfile("firefox compatibility"), std::nullopt);
    EXPECT_EQ(userAgent(WebBrowserAgentProfile::optimizedWebKit), "");
    // The whole text is compared, so changing a version number in it means changing this line as
    // well.
    EXPECT_EQ(userAgent(WebBrowserAgentProfile::firefoxCompat),
              "Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:133.0) Gecko/20100101 Firefox/133.0");
}

}  // namespace
}  // namespace tolvane::app::webgames
