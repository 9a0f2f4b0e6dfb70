// The Windows path of a host path inside a bottle, and the application id Steam gives a non-Steam shortcut.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/steam/ShortcutAppID.h"
#include "core/steam/WinePath.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::steam {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(ShortcutPaths, WindowsPathIsTheReverseOfTheWineTranslation) {
    TempDir dir;
    const fs::path bottle = dir.path() / "bottles/Steam";
    const fs::path driveC = bottle / "drive_c";
    fs::create_directories(driveC / "Games");
    // A second way into drive_c: a host path through this link must still come out as a C: path.
    fs::create_directory_symlink(driveC, dir.path() / "shortcut-to-c");
    const struct {
        fs::path host;
        // Rows on Z: may be written with the host's forward slashes, as the loop converts them.
        // The drive_cx row shares its leading characters with drive_c but is a different
        // directory, so it must not become a C: path.
        std::string windows;
    } cases[] = {
        {driveC / "Games/game.exe", "C:\\Games\\game.exe"},
        {driveC / "Games/../Games/game.exe", "C:\\Games\\game.exe"},
        {driveC, "C:"},
        {dir.path() / "shortcut-to-c/Games/game.exe", "C:\\Games\\game.exe"},
        {"/home/u/Games/Racer/racer.exe", "Z:\\home\\u\\Games\\Racer\\racer.exe"},
        {bottle / "drive_cx/game.exe", "Z:" + (bottle / "drive_cx/game.exe").string()},
    };
    for (const auto& c : cases) {
        std::string expected = c.windows;
        if (expected.starts_with("Z:")) std::replace(expected.begin(), expected.end(), '/', '\\');
        const std::string windows = windowsPath(c.host, driveC);
        EXPECT_EQ(windows, expected) << c.host;
        if (windows.starts_with("C:\\")) {
            EXPECT_EQ(translateWinePath(windows, bottle.string()), (driveC / "Games/game.exe").string());
        }
    }
}

TEST(ShortcutPaths, Crc32AndShortcutIDsAgreeWithZlib) {
    EXPECT_EQ(crc32(""), 0u);
    TempDir dir;
    const std::string texts[] = {"123456789", "\"C:\\Games\\game.exe\"Road Racer",
                                 "\"Z:\\home\\u\\Caf\xC3\xA9\\caf\xC3\xA9.exe\"Caf\xC3\xA9"};
    for (const std::string& text : texts) {
        // The text goes through a file so that Python hashes the exact bytes, with no argument
        // decoding in between.
        const fs::path input = dir.write("input", text);
        ASSERT_EQ(
            testing::runTool({"/usr/bin/python3", "-c",
                              "import sys, zlib; print(zlib.crc32(open(sys.argv[1], 'rb').read()))", input.string()},
                             dir.path(), dir.path() / "crc"),
            0);
        const std::string expected = testing::readFile(dir.path() / "crc");
        // Python's print ends its output with a line feed, hence the one added here.
        EXPECT_EQ(std::to_string(crc32(text)) + "\n", expected) << text;
    }
    const std::uint32_t id = shortcutAppID("\"C:\\Games\\game.exe\"", "Road Racer");
    // The hashed text is the path with its quotes, followed directly by the name with no
    // separator. The top bit is then set whatever the checksum was.
    EXPECT_EQ(id, crc32("\"C:\\Games\\game.exe\"Road Racer") | 0x80000000u);
    EXPECT_NE(id & 0x80000000u, 0u);
}

}  // namespace
}  // namespace tolvane::steam
