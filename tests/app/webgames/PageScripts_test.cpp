/*
 * Checks the text that the page script functions build for a web game page: the CSS filter value
 * on its own, then the whole script that carries it. One table of factors and expected texts
 * serves both the default locale and a German one, so the same numbers must give the same text in
 * each.
 */
#include "app/webgames/PageScripts.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/webgames/WebGraphicsPreset.h"
#include "tests/support/GermanLocale.h"
#include "tests/support/Prerequisite.h"

namespace tolvane::app::webgames::pagescripts {
namespace {

struct FilterCase {
    double brightness, contrast, saturation;
    const char* text;
};

// A factor counts as one when it rounds to 1.00 at two decimals: 1.004 and 0.996 add no term,
// while 1.006 becomes 1.01. As a double, 1.005 lies just under the half, so it rounds down too.
// Zero is a real factor and keeps its term.
const std::vector<FilterCase> kFilterCases = {
    {1.0, 1.0, 1.0, "none"},
    {1.004, 0.996, 1.005, "none"},
    {1.006, 1.0, 1.0, "brightness(1.01)"},
    {0.92, 1.0, 0.88, "brightness(0.92) saturate(0.88)"},
    {1.05, 1.12, 1.1, "brightness(1.05) contrast(1.12) saturate(1.10)"},
    {1.0, 1.5, 1.0, "contrast(1.50)"},
    {0.0, 2.0, 0.5, "brightness(0.00) contrast(2.00) saturate(0.50)"},
};

TEST(PageScripts, FilterTextNamesEveryFactorAwayFromOne) {
    for (const FilterCase& c : kFilterCases) {
        EXPECT_EQ(filterText(c.brightness, c.contrast, c.saturation), c.text) << c.text;
    }
    const PresetLook night = lookOf(WebGraphicsPreset::nightComfort);
    EXPECT_EQ(filterText(night.brightness, night.contrast, night.saturation),
              "brightness(0.92) contrast(1.04) saturate(0.88)");
}

// Under a locale with a decimal comma, printf would write "1,05" and the page would drop the whole filter.
using FilterTextUnderGermanLocale = tolvane::testing::GermanLocale;

TEST_F(FilterTextUnderGermanLocale, KeepsThePoint) {
    if (!germanNumbers()) TOLVANE_SKIP_MISSING("the de_DE.UTF-8 locale (locales)");
    for (const FilterCase& c : kFilterCases) {
        EXPECT_EQ(filterText(c.brightness, c.contrast, c.saturation), c.text) << c.text;
    }
}

TEST(PageScripts, GraphicsScriptCarriesTheLookAndHidesAdsOnlyWhileBlocking) {
    PageLook look;
    look.brightness = 1.05;
    look.crtScanlines = true;
    look.muteAudio = true;
    const std::string blocking = graphicsAndCleanerScript(look);
    // Contrast and saturation keep their defaults, so brightness is the only term before
    // !important.
    EXPECT_NE(blocking.find("html{filter:brightness(1.05) !important;"), std::string::npos);
    EXPECT_NE(blocking.find("ins.adsbygoogle,"), std::string::npos);
    EXPECT_NE(blocking.find("var muted=true;"), std::string::npos);
    EXPECT_EQ(blocking.find("image-rendering"), std::string::npos);
    look.adBlockerEnabled = false;
    look.pixelSharpness = true;
    const std::string open = graphicsAndCleanerScript(look);
    EXPECT_EQ(open.find("ins.adsbygoogle"), std::string::npos);
    // CSS drops a declaration whose value the engine does not know, so with both spellings present
    // an engine uses the one it supports.
    EXPECT_NE(open.find("image-rendering:pixelated !important;image-rendering:crisp-edges !important;"),
              std::string::npos);
}

}  // namespace
}  // namespace tolvane::app::webgames::pagescripts
