/*
 * Checks the file that remembers a screen's mode across runs: writing, reading and clearing it,
 * setting aside what cannot be parsed, and putting the screen back from it. Each test works in its
 * own temporary folder, and the restore runs against a fake desktop whose current mode is the
 * result.
 */
#include "app/cinema/DisplayBaselineJournal.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/platform/windows/FakeWindowService.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::cinema {
namespace {

TEST(DisplayBaselineJournalTest, RoundTripsAndMovesAnUnreadableJournalAside) {
    tolvane::testing::TempDir folder;
    const auto file = folder.path() / "cinema-display.json";
    EXPECT_FALSE(readBaseline(file));
    const DisplayBaseline baseline{":0", "HDMI-1", 2560, 1440, 143.86};
    recordBaseline(file, baseline);
    EXPECT_EQ(readBaseline(file), baseline);
    clearBaseline(file);
    EXPECT_FALSE(std::filesystem::exists(file));

    // JSON cut off in the middle. The temporary stream closes at the end of the statement, so the
    // text is on disk before the read.
    std::ofstream(file) << "{\"display\":";
    EXPECT_FALSE(readBaseline(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        // Only the start of the name is compared, whatever follows it; each match adds 1.
        aside += entry.path().filename().string().rfind("cinema-display.json.unreadable-", 0) == 0;
    }
    EXPECT_EQ(aside, 1);

    std::ofstream(file) << R"({"display":":0","screen":"HDMI-1","width":0,"height":1440})";
    EXPECT_FALSE(readBaseline(file)) << "a size of 0 is no mode";
}

TEST(DisplayBaselineJournalTest, RestoresTheModeOfTheBaselinesSizeNearestItsRate) {
    tolvane::testing::TempDir folder;
    const auto file = folder.path() / "cinema-display.json";
    tolvane::testing::FakeWindowService desktop;
    desktop.modes["DP-1"] = {{1, 2560, 1440, 59.95}, {2, 2560, 1440, 143.9}, {3, 1280, 720, 60}};
    desktop.currentMode["DP-1"] = 3;

    // No mode runs at exactly 144 Hz: 143.9 is 0.1 away and 59.95 is 84.05 away, so mode 2 is
    // expected.
    recordBaseline(file, {":0", "DP-1", 2560, 1440, 144});
    restoreJournalledBaseline(desktop, file, ":1");
    EXPECT_EQ(desktop.currentMode["DP-1"], 3u) << "another display's journal";
    EXPECT_TRUE(std::filesystem::exists(file));

    restoreJournalledBaseline(desktop, file, ":0");
    EXPECT_EQ(desktop.currentMode["DP-1"], 2u);
    EXPECT_FALSE(std::filesystem::exists(file));

    // A baseline the screen cannot show any more is dropped without touching the screen.
    recordBaseline(file, {":0", "DP-1", 3840, 2160, 60});
    restoreJournalledBaseline(desktop, file, ":0");
    EXPECT_EQ(desktop.currentMode["DP-1"], 2u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tolvane::app::cinema
