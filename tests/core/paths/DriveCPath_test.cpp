/*
 * Checks how a Windows path is resolved to a real file below a bottle's drive_c folder. Components
 * are matched without regard to case, and the answer carries the spelling found on disk, or
 * nothing when a component does not exist.
 */
#include <gtest/gtest.h>

#include "core/paths/DriveCPath.h"
#include "tests/support/TempDir.h"

namespace tolvane::paths {
namespace {

TEST(DriveCPath, ResolvesComponentsIgnoringCaseAndStaysInsideDriveC) {
    testing::TempDir dir;
    const auto driveC = dir.path() / "drive_c";
    dir.write("drive_c/users/Ana/Documents/Rockstar Games/settings.xml", "x");
    dir.write("drive_c/Program Files/Game/GAME.EXE", "x");
    dir.write("outside.txt", "x");

    struct Case {
        std::string windows;
        std::optional<std::filesystem::path> found;
    };
    // A ".." at the top stays in drive_c. So "..\..\outside.txt" looks for drive_c/outside.txt and
    // finds nothing, although the file does exist one level up.
    const std::vector<Case> cases{
        {"users\\ana\\documents\\ROCKSTAR GAMES\\Settings.XML",
         driveC / "users/Ana/Documents/Rockstar Games/settings.xml"},
        {"program files/game/game.exe", driveC / "Program Files/Game/GAME.EXE"},
        {"Program Files\\.\\Game\\..\\Game", driveC / "Program Files/Game"},
        {"..\\..\\outside.txt", std::nullopt},
        {"..", driveC},
        {"", driveC},
        {"users\\nobody", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveInDriveC(driveC, c.windows), c.found) << c.windows;
}

TEST(DriveCPath, PrefersTheExactSpellingThenTheFirstInByteOrder) {
    testing::TempDir dir;
    // Needs a file system that tells case apart, or the three folders would be one.
    dir.write("drive_c/Save/a", "x");
    dir.write("drive_c/save/b", "x");
    dir.write("drive_c/SAVE/c", "x");
    EXPECT_EQ(resolveInDriveC(dir.path() / "drive_c", "save"), dir.path() / "drive_c/save");
    // No exact match, so byte order decides: upper-case letters sort before lower-case ones, which
    // puts SAVE ahead of Save and save.
    EXPECT_EQ(resolveInDriveC(dir.path() / "drive_c", "sAvE"), dir.path() / "drive_c/SAVE");
}

}  // namespace
}  // namespace tolvane::paths
