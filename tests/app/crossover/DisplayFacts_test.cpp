/*
 * Checks which screen a full-screen game should use and what size and refresh rate are reported
 * for it. A fake desktop holds a list of screens and windows, and the functions under test read
 * just that. The target is the screen under the centre of the front-most matching game window, or
 * the main screen if no window decides. Sizes and rates are then derived from the screen records,
 * with fallbacks when values are missing.
 */
#include <gtest/gtest.h>

#include "app/crossover/DisplayFacts.h"
#include "tests/app/platform/windows/FakeWindowService.h"

namespace tolvane::app::CrossOverEngine {
namespace {

using platform::DesktopRect;
using platform::ScreenRecord;
using tolvane::testing::FakeWindowService;
using tolvane::testing::screen;

// Two screens side by side: the main one on the left, a second one to its right.
FakeWindowService twoScreens() {
    FakeWindowService desktop;
    // The screens meet at x = 2560, so a window's centre is on the right one from x = 2560
    // onwards.
    desktop.screenList = {screen("left", {0, 0, 2560, 1440}, 60, true), screen("right", {2560, 0, 1920, 1080}, 144)};
    return desktop;
}

// The window's centre decides, not its corner: {2460, 100, 200, 200} starts on the left screen,
// but its centre is at x = 2460 + 100 = 2560, the first column of the right one. Names are
// compared by stem without regard to case, so "rdr2.EXE" matches "Rdr2". A bare ".exe" has an
// empty stem and must match nothing, or it could pick up unrelated windows.
TEST(DisplayFactsTest, TargetScreenFollowsTheGameWindow) {
    struct Case {
        const char* name;
        std::vector<std::string> processNames;
        std::vector<std::pair<std::string, DesktopRect>> windows;  // owner and bounds, front to back
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no game window yet: the main screen", {"RDR2.exe"}, {}, "left"},
        {"window on the second screen", {"RDR2.exe"}, {{"RDR2.exe", {2600, 100, 800, 600}}}, "right"},
        {"stem matches in any letter case", {"rdr2.EXE"}, {{"Rdr2", {2600, 100, 800, 600}}}, "right"},
        {"centre exactly on the boundary: the screen whose low edge it is",
         {"game.exe"},
         {{"game.exe", {2460, 100, 200, 200}}},
         "right"},
        {"the front-most matching window decides",
         {"game.exe"},
         {{"game.exe", {100, 100, 400, 300}}, {"game.exe", {2600, 100, 800, 600}}},
         "left"},
        {"a window off every screen passes to the next",
         {"game.exe"},
         {{"game.exe", {-5000, -5000, 400, 300}}, {"game.exe", {2600, 100, 800, 600}}},
         "right"},
        {"other programs' windows do not count", {"game.exe"}, {{"xterm", {2600, 100, 800, 600}}}, "left"},
        {"a bare \".exe\" names nothing", {".exe"}, {{"other", {2600, 100, 800, 600}}}, "left"},
        {"any of several names",
         {"launcher.exe", "Game-Win64-Shipping.exe"},
         {{"Game-Win64-Shipping.exe", {3000, 500, 100, 100}}},
         "right"},
    };
    for (const Case& c : cases) {
        FakeWindowService desktop = twoScreens();
        std::uint64_t id = 1;
        // Windows are added in the order listed, front to back, so the first matching one is the
        // front-most.
        for (const auto& [owner, bounds] : c.windows) desktop.add(id++, 300, owner, "", bounds);
        const auto target = targetScreenForFullScreen(desktop, c.processNames);
        // Stops the test before the optional is dereferenced below.
        ASSERT_TRUE(target) << c.name;
        EXPECT_EQ(target->name, c.expected) << c.name;
    }
}

// Vertically the shared edge belongs to the screen above, the reverse of the side-by-side rule. A
// window at y = 980 with height 200 has its centre at 1080 and stays on the upper screen, while y
// = 981 puts it at 1081 on the lower. By the same rule a centre at y = 0 lies on neither screen,
// so the main one is used.
TEST(DisplayFactsTest, StackedScreensShareTheirEdgeWithTheUpperOne) {
    struct Case {
        const char* name;
        DesktopRect window;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"centre exactly on the line between them", {100, 980, 400, 200}, "upper"},
        {"one pixel below the line", {100, 981, 400, 200}, "lower"},
        {"one pixel above the line", {100, 979, 400, 200}, "upper"},
        {"centre on the lower screen's bottom edge", {100, 1960, 400, 200}, "lower"},
        {"centre on the upper screen's top edge: on no screen, so the main one", {100, -100, 400, 200}, "upper"},
    };
    for (const Case& c : cases) {
        FakeWindowService desktop;
        desktop.screenList = {screen("upper", {0, 0, 1920, 1080}, 60, true),
                              screen("lower", {0, 1080, 1920, 1080}, 60)};
        desktop.add(1, 300, "game.exe", "", c.window);
        const auto target = targetScreenForFullScreen(desktop, {"game.exe"});
        ASSERT_TRUE(target) << c.name;
        EXPECT_EQ(target->name, c.expected) << c.name;
    }
}

TEST(DisplayFactsTest, NoScreensMeansNoTarget) {
    FakeWindowService desktop;
    desktop.add(1, 300, "game.exe", "", {0, 0, 800, 600});
    EXPECT_FALSE(targetScreenForFullScreen(desktop, {"game.exe"}));
    EXPECT_FALSE(targetScreenDimensions(desktop, {"game.exe"}, false));
    EXPECT_FALSE(mainDisplayPixelDimensions(desktop, true));
    // The refresh rate has no empty result: without a screen it falls back to its minimum.
    EXPECT_EQ(panelRefreshRate(desktop), 60);
}

TEST(DisplayFactsTest, MainScreenIsThePrimaryOrElseTheFirst) {
    FakeWindowService desktop;
    desktop.screenList = {screen("a", {0, 0, 100, 100}), screen("b", {100, 0, 100, 100}, 60, true)};
    EXPECT_EQ(mainScreen(desktop.screenList)->name, "b");
    // With no screen marked primary the first in the list is taken, so the result moves from "b"
    // to "a".
    desktop.screenList[1].primary = false;
    EXPECT_EQ(mainScreen(desktop.screenList)->name, "a");
}

TEST(DisplayFactsTest, DimensionsUseTheScaleOnlyAtFullResolution) {
    FakeWindowService desktop;
    desktop.screenList = {screen("hidpi", {0, 0, 1512, 982}, 120, true, 2.0)};
    // With no process names nothing can match a window, so the main screen is measured. The scale
    // of 2.0 is ignored here and doubles both sides in the next check.
    EXPECT_EQ(targetScreenDimensions(desktop, {}, false), (patchers::PixelSize{1512, 982}));
    EXPECT_EQ(targetScreenDimensions(desktop, {}, true), (patchers::PixelSize{3024, 1964}));
    // A scale below 1 never shrinks the size.
    desktop.screenList[0].scaleFactor = 0.5;
    EXPECT_EQ(targetScreenDimensions(desktop, {}, true), (patchers::PixelSize{1512, 982}));
    // Halves round away from zero.
    desktop.screenList[0].scaleFactor = 1.25;
    // 1366 × 1.25 = 1707.5 and 770 × 1.25 = 962.5. The height is the telling one: rounding halves
    // to even would give 962 instead of 963.
    desktop.screenList[0].geometry = {0, 0, 1366, 770};
    EXPECT_EQ(targetScreenDimensions(desktop, {}, true), (patchers::PixelSize{1708, 963}));
}

// Full resolution prefers the pixel size and otherwise the desktop size comes first, each standing
// in for the other when it is unknown. One zero side makes the whole pair unknown: 0 × 1800 pixels
// falls back to 1440 × 900, and a 0 × 900 desktop without pixels gives no result.
TEST(DisplayFactsTest, MainDisplayDimensionsFallBackInOrder) {
    struct Case {
        const char* name;
        DesktopRect geometry;
        int pixelWidth, pixelHeight;
        bool fullResolution;
        std::optional<patchers::PixelSize> expected;
    };
    const std::vector<Case> cases = {
        {"full resolution takes the mode's pixels", {0, 0, 1440, 900}, 2880, 1800, true, {{2880, 1800}}},
        {"otherwise the desktop size", {0, 0, 1440, 900}, 2880, 1800, false, {{1440, 900}}},
        {"full resolution without known pixels: the desktop size", {0, 0, 1440, 900}, 0, 1800, true, {{1440, 900}}},
        {"no desktop size: the pixels", {0, 0, 0, 0}, 1920, 1080, false, {{1920, 1080}}},
        {"nothing known", {0, 0, 0, 900}, 0, 0, true, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeWindowService desktop;
        ScreenRecord main = screen("main", c.geometry, 60, true);
        // The pixel size is set apart from the geometry, so a case can leave either of them
        // unknown.
        main.pixelWidth = c.pixelWidth;
        main.pixelHeight = c.pixelHeight;
        desktop.screenList = {main};
        EXPECT_EQ(mainDisplayPixelDimensions(desktop, c.fullResolution), c.expected) << c.name;
    }
}

// The main screen's rate is rounded to a whole number and raised to 60 if lower: 143.98 gives 144
// and 30 gives 60.
TEST(DisplayFactsTest, RefreshRateIsNeverBelowSixty) {
    const std::vector<std::pair<double, int>> cases = {{30, 60}, {0, 60}, {59.94, 60}, {120, 120}, {143.98, 144}};
    for (const auto& [reported, expected] : cases) {
        FakeWindowService desktop;
        // This screen comes first in the list at 240 but is not the primary one, so its rate must
        // not show up in the result.
        desktop.screenList = {screen("other", {0, 0, 100, 100}, 240),
                              screen("main", {100, 0, 100, 100}, reported, true)};
        EXPECT_EQ(panelRefreshRate(desktop), expected) << reported;
    }
}

}  // namespace
}  // namespace tolvane::app::CrossOverEngine
