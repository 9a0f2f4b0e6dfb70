/*
 * Checks the pieces a direct launch is built from: the route for a store game, the Wine arguments,
 * the error tail, the classic environment, the native program test and the drive links. The routes
 * are a table run through one parameterised test, where each row states its facts instead of
 * creating files. The program and drive link tests use real files in a temporary folder of their
 * own.
 */
#include "app/launch/DirectLaunch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/launch/DriveLinks.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::launch {
namespace {

namespace fs = std::filesystem;
using stores::ExternalStoreGame;

struct RouteCase {
    // Ends up in the generated test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    std::optional<std::string> executable;
    std::optional<std::string> bottle;
    std::optional<std::string> uri;
    ExternalRouteFacts facts;
    ExternalRoute route;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside RouteCase;
// otherwise a failing case prints as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class ExternalRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ExternalRoutes, FirstRoadThatApplies) {
    ExternalStoreGame game;
    game.title = "Game";
    game.executablePath = GetParam().executable;
    game.bottleName = GetParam().bottle;
    game.launchURI = GetParam().uri;
    EXPECT_EQ(externalRoute(game, GetParam().facts), GetParam().route);
}

ExternalRouteFacts facts(bool exists, bool native, bool crossOver, bool uri = false, bool launcher = false) {
    return {exists, native, crossOver, uri, launcher};
}

// Neighbouring rows differ in what decides the route. A batch file goes to Wine without a bottle,
// even with its extension in capitals, whereas a shell script needs the bottle and is otherwise
// opened as a file. The missing Game.exe goes on to its URI; "::" comes with the URI fact false
// and goes on to the launcher.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalRoutes,
    ::testing::Values(
        RouteCase{"BatWithoutBottle", "/g/start.BAT", {}, {}, facts(true, false, true), ExternalRoute::wine},
        RouteCase{"ScriptWithBottle", "/g/start.sh", "Games", {}, facts(true, false, true), ExternalRoute::wine},
        RouteCase{"ScriptWithoutBottle", "/g/start.sh", {}, {}, facts(true, false, true), ExternalRoute::openFile},
        RouteCase{"ExeWithoutCrossOver", "/g/Game.exe", {}, {}, facts(true, false, false), ExternalRoute::openFile},
        RouteCase{"NativeProgram", "/g/game.x86_64", {}, {}, facts(true, true, true), ExternalRoute::nativeProgram},
        RouteCase{"MacBundle", "/g/Game.app", {}, {}, facts(true, false, true), ExternalRoute::macPackage},
        RouteCase{"MissingExeFallsToUri",
                  "/g/Game.exe",
                  {},
                  "com.epicgames.launcher://apps/x?action=launch",
                  facts(false, false, true, true),
                  ExternalRoute::uri},
        RouteCase{
            "EmptyExePathFallsToLauncher", "", {}, {}, facts(true, false, true, false, true), ExternalRoute::launcher},
        RouteCase{"UnparsableUriFallsToLauncher",
                  {},
                  {},
                  "::",
                  facts(false, false, true, false, true),
                  ExternalRoute::launcher},
        RouteCase{"Nothing", {}, {}, {}, facts(false, false, true), ExternalRoute::none}),
    [](const auto& info) { return info.param.name; });

// Spaces and punctuation are dropped and the name stops at 18 characters, so the 30 letters end at
// r. A title with nothing left gets a fixed name. The desktop arguments precede the program only
// when the flag is true.
TEST(VirtualDesktop, NameAndArguments) {
    EXPECT_EQ(virtualDesktopName(QStringLiteral("!!! ??? ***")), QStringLiteral("TolvaneClassic"));
    EXPECT_EQ(virtualDesktopName(QStringLiteral("abcdefghijklmnopqrstuvwxyzabcd")),
              QStringLiteral("abcdefghijklmnopqr"));
    EXPECT_EQ(virtualDesktopName(QStringLiteral("Max Payne 2: The Fall")), QStringLiteral("MaxPayne2TheFall"));
    EXPECT_EQ(wineArguments("/g/mp2.exe", true, QStringLiteral("Max Payne 2")),
              (std::vector<std::string>{"explorer", "/desktop=MaxPayne2,1280x960", "/g/mp2.exe"}));
    EXPECT_EQ(wineArguments("/g/game.exe", false, QStringLiteral("Game")), std::vector<std::string>{"/g/game.exe"});
}

TEST(ErrorLines, TheLastNonEmptyLinesAtEveryLineBreak) {
    // A tail cut inside a character starts with a replacement character; every Unicode line break ends a line.
    const std::string tail =
        "\xA8 cut\r\nb\x0B"
        "c\x0C"
        "d\xC2\x85"
        "e\xE2\x80\xA9"
        "f\n\n\ng\r";
    // Seven lines have text once the blank ones between f and g are gone. The default limit is
    // six, which drops the line that was cut.
    EXPECT_EQ(lastErrorLines(tail, 7), QString::fromUtf8("\xEF\xBF\xBD cut\nb\nc\nd\ne\nf\ng"));
    EXPECT_EQ(lastErrorLines(tail), QStringLiteral("b\nc\nd\ne\nf\ng"));
    EXPECT_EQ(lastErrorLines("\n\r\n"), QString());
}

// The three Metal switches go and HOME stays. The existing override is replaced, not extended, so
// dxgi=n is gone.
TEST(ClassicEnvironment, WineD3D9AndNoMetalSwitches) {
    const Environment classic = classicDX9LaunchEnvironment({{"HOME", "/home/a"},
                                                             {"D3DM_ENABLE_METALFX", "1"},
                                                             {"D3DM_MTL4", "1"},
                                                             {"DXMT_METALFX_SPATIAL_SWAPCHAIN", "1"},
                                                             {"WINEDLLOVERRIDES", "dxgi=n"}});
    EXPECT_EQ(classic, (Environment{{"HOME", "/home/a"}, {"WINEDLLOVERRIDES", "d3d9=b"}}));
}

TEST(NativePrograms, ElfOrAppImageWithTheExecuteBit) {
    tolvane::testing::TempDir folder;
    const auto executable = [&](const char* name, const std::string& bytes) {
        const fs::path file = folder.write(name, bytes);
        fs::permissions(file, fs::perms::owner_all);
        return file;
    };
    EXPECT_TRUE(isNativeProgram(executable("game", std::string("\x7f"
                                                               "ELF\x02\x01",
                                                               6))));
    // This file and run.sh have the same bytes and permissions, so the name alone makes the
    // difference.
    EXPECT_TRUE(isNativeProgram(executable("Game.AppImage", "#!/bin/sh\n")));
    EXPECT_FALSE(isNativeProgram(executable("run.sh", "#!/bin/sh\n")));
    // The ELF start is there, but the permission step is skipped, so the execute bit is what is
    // missing.
    EXPECT_FALSE(isNativeProgram(folder.write("plain", std::string("\x7f"
                                                                   "ELF",
                                                                   4))));
}

class DriveLinkTest : public ::testing::Test {
protected:
    DriveLinkTest() { fs::create_directories(devices()); }
    fs::path devices() const { return folder.path() / "prefix/dosdevices"; }
    // Sorted because a directory iterator promises no order; capitals come before small letters.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(devices())) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    tolvane::testing::TempDir folder;
};

// D: and F: are capitals, so on a case-sensitive file system a plain look for d: or f: would miss
// them. With c to f taken the link lands on g:, and the second call finds the volume already
// linked.
TEST_F(DriveLinkTest, FirstFreeLetterTakenInAnyCaseSkipped) {
    fs::create_directory_symlink("../drive_c", devices() / "c:");
    fs::create_directory_symlink("/mnt", devices() / "D:");
    fs::create_directory_symlink("/srv", devices() / "e:");
    fs::create_directory_symlink("/opt", devices() / "F:");
    const fs::path volume = folder.path() / "Disc";
    fs::create_directories(volume);
    ensureDriveLink(devices(), volume);
    EXPECT_EQ(fs::read_symlink(devices() / "g:"), volume);
    ensureDriveLink(devices(), volume);
    EXPECT_EQ(names(), (std::vector<std::string>{"D:", "F:", "c:", "e:", "g:"})) << "no second link";
}

// The link h: names alias, not the volume, so the two agree only once links are resolved.
// Comparing the paths as text would add a second link.
TEST_F(DriveLinkTest, AVolumeReachedThroughAnotherPathGetsNoLink) {
    const fs::path volume = folder.path() / "Disc";
    fs::create_directories(volume);
    fs::create_directory_symlink(volume, folder.path() / "alias");
    fs::create_directory_symlink(folder.path() / "alias", devices() / "h:");
    ensureDriveLink(devices(), volume);
    EXPECT_EQ(names(), std::vector<std::string>{"h:"});
}

// A missing device folder is not created. The letters d to w make 20 names, and the count stays 20
// although c, x, y and z are free, so links keep to that range.
TEST_F(DriveLinkTest, NothingWithoutTheFolderOrAFreeLetter) {
    ensureDriveLink(folder.path() / "missing", folder.path());
    EXPECT_FALSE(fs::exists(folder.path() / "missing"));
    for (char letter = 'd'; letter <= 'w'; ++letter)
        fs::create_directory_symlink("/nowhere", devices() / std::string{letter, ':'});
    ensureDriveLink(devices(), folder.path());
    EXPECT_EQ(names().size(), 20u);
}

}  // namespace
}  // namespace tolvane::app::launch
