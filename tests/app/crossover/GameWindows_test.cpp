/*
 * Checks which desktop windows count as Wine windows and which one is brought forward for a list
 * of search tokens. A fake window service holds windows in front-to-back order and records the
 * activations asked of it. The listing tests compare the ids that survive the filter, and the
 * table of cases runs different tokens and ended processes against one fixed desktop.
 */
#include <gtest/gtest.h>

#include "app/crossover/GameWindows.h"
#include "tests/app/platform/windows/FakeWindowService.h"

namespace tolvane::app::CrossOverEngine {
namespace {

using tolvane::testing::FakeWindowService;

std::vector<std::uint64_t> idsOf(const std::vector<DetectedWindow>& windows) {
    std::vector<std::uint64_t> ids;
    for (const auto& window : windows) ids.push_back(window.windowID);
    return ids;
}

// A window needs a fitting owner name and at least 120 by 80: window 4 is one unit too narrow,
// window 5 one too low, window 3 fits exactly. The ".exe" ending is matched in any case but only
// at the end, so "game.exe.sh" is left out, as is a window without an owner name.
TEST(GameWindowsTest, ListsWineSideWindowsOfUsableSizeFrontToBack) {
    FakeWindowService desktop;
    desktop.add(1, 101, "wine64-preloader", "Game", {0, 0, 1024, 768});
    desktop.add(2, 102, "firefox-esr", "Steam Store - Browser", {0, 0, 1024, 768});  // the title does not count
    desktop.add(3, 103, "Tiny.EXE", "", {10, 20, 120, 80});                          // exactly the smallest
    desktop.add(4, 104, "splash.exe", "Loading", {0, 0, 119, 400});
    desktop.add(5, 105, "launcher.exe", "Tools", {0, 0, 400, 79});
    desktop.add(6, 106, "CrossOver", "Bottles", {0, 0, 500, 400});
    desktop.add(7, 107, "steamwebhelper", "Steam", {0, 0, 500, 400});
    desktop.add(8, 108, "RDR2", "Red Dead", {0, 0, 1920, 1080});
    desktop.add(9, 109, "game.exe.sh", "Script", {0, 0, 500, 400});
    desktop.add(10, 0, "", "Nameless", {0, 0, 500, 400});

    const std::vector<DetectedWindow> windows = onScreenWineWindows(desktop);
    EXPECT_EQ(idsOf(windows), (std::vector<std::uint64_t>{1, 3, 6, 7, 8}));
    ASSERT_EQ(windows.size(), 5u);
    // Window 3 is second in the list, as window 2 was filtered out; its area is 120 x 80 = 9600.
    EXPECT_EQ(windows[1], (DetectedWindow{3, "Tiny.EXE", "", 103, 120.0 * 80.0}));
    EXPECT_EQ(windows[4].area, 1920.0 * 1080.0);
}

TEST(GameWindowsTest, NoWindowSystemMeansNoWindows) {
    FakeWindowService empty;
    EXPECT_TRUE(onScreenWineWindows(empty).empty());
    EXPECT_FALSE(bringWineWindowForward(empty, {"steam", "wine"}));
}

struct ForwardCase {
    const char* name;
    std::vector<std::string> tokens;
    std::set<std::int32_t> ended;
    std::vector<std::uint64_t> activated;  // what the desktop was asked to activate, in order
    bool result;
};

class BringForwardTest : public ::testing::TestWithParam<ForwardCase> {};

// Tokens are tried in order, and within one token the largest matching window wins, the front-most
// on a tie. Windows are added front to back, so the order of the add calls matters for the "steam"
// case.
TEST_P(BringForwardTest, ActivatesTheBestWindowOfTheFirstTokenThatFindsOne) {
    FakeWindowService desktop;
    desktop.add(1, 201, "steam.exe", "Steam - Unable to Sync", {0, 0, 600, 400});
    desktop.add(2, 202, "Eldenring.exe", "ELDEN RING\xE2\x84\xA2", {0, 0, 1920, 1080});
    desktop.add(3, 203, "eldenring.exe", "Easy Anti-Cheat", {0, 0, 400, 300});
    desktop.add(4, 204, "steam.exe", "Friends List", {0, 0, 600, 400});  // same area as window 1, further back
    desktop.add(5, 205, "Rockstar.exe", "Rockstar Games Launcher", {0, 0, 800, 600});
    desktop.add(6, 206, "Ärger.exe", "ÄRGER SPIEL", {0, 0, 800, 600});
    desktop.add(7, 207, "kgx", "Terminal", {0, 0, 800, 600});    // not Wine-side
    desktop.add(8, 208, "tiny.exe", "Splash", {0, 0, 100, 50});  // too small to count as a Wine window
    desktop.endedProcesses = GetParam().ended;

    EXPECT_EQ(bringWineWindowForward(desktop, GetParam().tokens), GetParam().result);
    EXPECT_EQ(desktop.activated, GetParam().activated);
}

// With process 202 ended, "elden ring" picks window 2, cannot raise it and moves on to "rockstar",
// window 5. With only "eldenring", no token is left, so the fallback by executable name reaches
// window 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BringForwardTest,
    ::testing::Values(
        ForwardCase{"largest window of the token wins", {"elden ring"}, {}, {2}, true},
        ForwardCase{"owner name and title both count", {"  EldenRing.EXE\n"}, {}, {2}, true},
        ForwardCase{"equal areas: the front-most", {"steam"}, {}, {1}, true},
        ForwardCase{"the dialog title before the generic tokens",
                    {"Steam - Unable to Sync", "Steam", "Rockstar", "wine"},
                    {},
                    {1},
                    true},
        ForwardCase{"blank tokens are dropped", {" ", "\n\t", "", "rockstar"}, {}, {5}, true},
        ForwardCase{"only blank tokens activate nothing", {" ", "\n"}, {}, {}, false},
        ForwardCase{"non-ASCII letters fold too", {"ärger"}, {}, {6}, true},
        ForwardCase{"an ended process passes to the next token (not the next window)",
                    {"elden ring", "rockstar"},
                    {202},
                    {5},
                    true},
        ForwardCase{"the fallback reads executable names, not titles", {"terminal"}, {}, {}, false},
        ForwardCase{"no Wine window: the program fallback by name", {"KGX"}, {}, {7}, true},
        ForwardCase{"the program fallback reaches small windows too", {"tiny"}, {}, {8}, true},
        ForwardCase{"nothing matches", {"halo"}, {}, {}, false},
        ForwardCase{
            "ended process, fallback by executable name finds a sibling window", {"eldenring"}, {202}, {3}, true}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so the spaces and
        // punctuation of the case names become underscores. The cast matters because isalnum is
        // undefined for negative char values.
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace tolvane::app::CrossOverEngine
