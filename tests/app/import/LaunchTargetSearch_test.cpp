/*
 * Checks which file of a folder is chosen as the one to launch, and what title and kind the game
 * gets. The main test is a table: each case lists a small tree, build creates it in a temporary
 * folder, and findBestLaunchable must return exactly the expected candidate or throw
 * noLaunchableFound. Separate tests cover what the table cannot express, such as results that
 * depend on the directory walk, symbolic links, console files and a missing folder. The name lists
 * behind the choice are pinned at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/import/ImporterVocabulary.h"
#include "app/import/LaunchTargetSearch.h"
#include "tests/app/import/ImportFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A decimal megabyte, not 1'048'576 bytes. The case with a file of exactly this size relies on it.
constexpr std::uintmax_t MB = 1'000'000;

// One file of a fixture tree: its size is made sparse, so 80 MB cost nothing. An `elf` file is an executable
// ELF program, a `library` an ELF shared library with its execute bit.
struct Item {
    // Relative to the fixture folder. A trailing slash, as in "Game.app/", makes a directory, and
    // then size and content are not used.
    std::string path;
    // A minimum: build lengthens a shorter file to this size but does not shorten a longer one.
    std::uintmax_t size = 1;
    enum Content { plain, elf, library } content = plain;
};

// An empty target means the search must throw. Kind and title are then not looked at, so such
// cases leave them at {} and "".
struct SearchCase {
    const char* name;
    std::vector<Item> items;
    std::string fallbackTitle;
    std::string target;  // relative; empty when nothing is launchable
    ImportedGameKind kind = ImportedGameKind::windowsGame;
    std::string title;
};

// Creates the items below dir. Items in one list may share parent folders, and a folder item needs
// no file inside it.
void build(const TempDir& dir, const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (item.path.ends_with('/')) {
            fs::create_directories(dir.path() / item.path);
            continue;
        }
        // The first argument of elf follows the content: 2 for a program, 3 for a shared library.
        // Both go through the executable fixture, so a library is turned down for what it is and
        // not for a missing execute bit.
        const fs::path file =
            item.content == Item::plain
                ? dir.write(item.path, "x")
                : fixtures::executable(dir, item.path, fixtures::elf(item.content == Item::elf ? 2 : 3, false));
        // Only growing is allowed. An ELF item with size 10 would otherwise be cut in the middle
        // of its header and no longer be recognised.
        if (item.size > fs::file_size(file)) fs::resize_file(file, item.size);
    }
}

// Taken together, the cases fix an order of kinds: AppImage, ELF program, application, installer
// near the top, Windows executable. Executables also come before deep installers and packages,
// while a script or a package still wins when it is alone. Depth counts the file itself, so
// "Game.exe" has depth 1, "a/b/c/Game.exe" has 4 and is seen, and "a/b/c/d/Game.exe" has 5 and is
// not.
TEST(LaunchTargetSearch, RanksEachKindAndTitlesTheGame) {
    using K = ImportedGameKind;
    // Among executables, 1'000'000 bytes at depth 3 beat 900'000 at depth 1; at equal depth the
    // larger file wins. For installers a name starting with setup comes before size, so a tiny
    // Setup_Game.exe beats a GameInstaller.exe of 9 MB. The title is normally the cleaned folder
    // name. It comes from the program only when the folder name is generic and the program's is
    // not: "Downloads" with Sky_Harbor.exe gives "Sky Harbor", but with Game.exe it stays
    // "Downloads".
    const std::vector<SearchCase> cases = {
        {"application before executable", {{"Game.app/"}, {"Game.exe"}}, "Pack", "Game.app", K::macApp, "Game"},
        {"shallower application", {{"Tools/Editor.app/"}, {"Game.app/"}}, "Pack", "Game.app", K::macApp, "Game"},
        {"application file", {{"Other_Game.app"}}, "Pack", "Other_Game.app", K::macApp, "Other Game"},
        {"inside an application nothing counts",
         {{"Game.app/Contents/MacOS/Game.exe"}},
         "Pack",
         "Game.app",
         K::macApp,
         "Game"},
        {"shallow installer beats executables",
         {{"setup.exe"}, {"Game/Game.exe", 50 * MB}},
         "Sky_Pack",
         "setup.exe",
         K::windowsInstaller,
         "Sky Pack"},
        {"deep installer loses to an executable",
         {{"a/b/setup.exe"}, {"Game.exe"}},
         "Pack",
         "Game.exe",
         K::windowsGame,
         "Pack"},
        {"setup named installer first",
         {{"GameInstaller.exe", 9 * MB}, {"Setup_Game.exe"}},
         "Pack",
         "Setup_Game.exe",
         K::windowsInstaller,
         "Pack"},
        {"larger of two setups",
         {{"setup_a.exe", 10}, {"setup_b.exe", 100}},
         "Pack",
         "setup_b.exe",
         K::windowsInstaller,
         "Pack"},
        {"a megabyte outranks depth",
         {{"small.exe", 900'000}, {"a/b/big.exe", MB}},
         "My Game Folder",
         "a/b/big.exe",
         K::windowsGame,
         "My Game Folder"},
        {"larger at equal depth", {{"a.exe", 50 * MB}, {"b.exe", 80 * MB}}, "Pack", "b.exe", K::windowsGame, "Pack"},
        {"auxiliary programs are never games",
         {{"unins000.exe"}, {"UnityCrashHandler64.exe"}, {"vc_redist.x64.exe"}, {"EasyAntiCheat_EOS_Setup.exe"}},
         "Pack",
         "",
         {},
         ""},
        {"generic executable takes the folder's title",
         {{"Game.exe"}},
         "Downloads",
         "Game.exe",
         K::windowsGame,
         "Downloads"},
        {"generic folder takes the executable's title",
         {{"Sky_Harbor.exe"}},
         "Downloads",
         "Sky_Harbor.exe",
         K::windowsGame,
         "Sky Harbor"},
        {"a named folder keeps its title",
         {{"Sky_Harbor.exe"}},
         "My Game Folder",
         "Sky_Harbor.exe",
         K::windowsGame,
         "My Game Folder"},
        {"depth five is too deep", {{"a/b/c/d/Game.exe"}}, "Pack", "", {}, ""},
        {"depth four is seen", {{"a/b/c/Game.exe"}}, "Pack", "a/b/c/Game.exe", K::windowsGame, "Pack"},
        {"__MACOSX is skipped", {{"__MACOSX/Game.exe"}, {"__MACOSX/Game.app/"}}, "Pack", "", {}, ""},
        {"hidden items are skipped", {{".cache/Game.exe"}, {".Game.exe"}}, "Pack", "", {}, ""},
        {"readme only", {{"README.txt"}, {"shortcut.lnk"}}, "Pack", "", {}, ""},
        {"script alone", {{"run.bat"}}, "Pack", "run.bat", K::windowsGame, "Pack"},
        {"shallower script", {{"tools/x/go.cmd"}, {"bin/run.bat"}}, "Pack", "bin/run.bat", K::windowsGame, "Pack"},
        {"package after executables", {{"Game.pkg"}, {"Game.exe"}}, "Pack", "Game.exe", K::windowsGame, "Pack"},
        {"package alone", {{"Big_Pack.pkg"}}, "Pack", "Big_Pack.pkg", K::macInstaller, "Big Pack"},
        {"data file is no console game", {{"data.bin"}}, "Pack", "", {}, ""},
        // This system's programs come first.
        {"ELF beside a Windows executable",
         {{"Game.exe", 80 * MB}, {"game.x86_64", 2 * MB, Item::elf}},
         "Sky Harbor",
         "game.x86_64",
         K::macApp,
         "Sky Harbor"},
        {"ELF beside an application",
         {{"Game.app/"}, {"bin/sky_harbor", 10, Item::elf}},
         "Downloads",
         "bin/sky_harbor",
         K::macApp,
         "sky harbor"},
        {"AppImage before ELF",
         {{"run", 9 * MB, Item::elf}, {"Sky_Harbor-x86_64.AppImage", 20}},
         "Pack",
         "Sky_Harbor-x86_64.AppImage",
         K::macApp,
         "Sky Harbor-x86 64"},
        {"larger ELF first",
         {{"tool", 2 * MB, Item::elf}, {"game", 30 * MB, Item::elf}},
         "Pack",
         "game",
         K::macApp,
         "Pack"},
        {"no shared library or helper",
         {{"libgame.so", 9 * MB, Item::library}, {"crashhelper", 9 * MB, Item::elf}, {"Game.exe"}},
         "Pack",
         "Game.exe",
         K::windowsGame,
         "Pack"},
        // Pictures, sounds, packs and libraries are data whatever their mode; a name with a version is not.
        {"data names are never programs",
         {{"intro.ogg", 40 * MB, Item::elf},
          {"Textures.PAK", 40 * MB, Item::elf},
          {"libfmod.so.13", 9 * MB, Item::elf},
          {"Game.exe"}},
         "Pack",
         "Game.exe",
         K::windowsGame,
         "Pack"},
        {"a versioned program name is a program",
         {{"skyharbor-1.2.3", 2 * MB, Item::elf}, {"Game.exe"}},
         "Sky Harbor",
         "skyharbor-1.2.3",
         K::macApp,
         "Sky Harbor"},
    };
    for (const SearchCase& c : cases) {
        // A new folder for each case, so files of one case cannot win in the next.
        const TempDir dir;
        build(dir, c.items);
        if (c.target.empty()) {
            // ADD_FAILURE records the failure and carries on, so both outcomes reach the continue
            // below. The comparison includes the payload, which must be the fallback title as
            // given, without cleaning.
            try {
                findBestLaunchable(dir.path(), c.fallbackTitle);
                ADD_FAILURE() << c.name << ": found something";
            } catch (const GameImportError& error) {
                EXPECT_EQ(error, GameImportError::noLaunchableFound(c.fallbackTitle)) << c.name;
            }
            continue;
        }
        const LaunchableCandidate found = findBestLaunchable(dir.path(), c.fallbackTitle);
        const fs::path target = dir.path() / c.target;
        // Compares the whole candidate. The working directory must be the folder of the target,
        // not the folder searched, and the last three fields must stay empty because no case in
        // this table is a console game.
        EXPECT_EQ(found,
                  (LaunchableCandidate{c.title, c.kind, target.string(), target.parent_path().string(), {}, {}, {}}))
            << c.name << ": " << found.targetPath << " \"" << found.title << "\"";
    }
}

// Past depth 2 the installers are taken in the order the walk meets them, whatever their names and sizes.
TEST(LaunchTargetSearch, DeepInstallersInWalkOrder) {
    // The order in which a directory lists its entries is not specified, so no winner can be
    // written down here. If names or sizes still counted, setup.exe with 90 MB would win each
    // time.
    const TempDir dir;
    build(dir, {{"a/b/zeta_installer.exe", 5}, {"c/d/setup.exe", 90 * MB}, {"e/f/g/install.msi", 9}});
    fs::path firstMet;
    // Repeats the walk over the unchanged tree and keeps the first .exe or .msi. This works only
    // while the search uses the same kind of walk, and the folder must not change in between.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        const std::string extension = lowerExtension(entry.path().filename().string());
        if (extension == "exe" || extension == "msi") {
            firstMet = entry.path();
            break;
        }
    }
    const LaunchableCandidate found = findBestLaunchable(dir.path(), "Deep_Pack");
    EXPECT_EQ(found.targetPath, firstMet.string());
    EXPECT_EQ(found.kind, ImportedGameKind::windowsInstaller);
    EXPECT_EQ(found.title, "Deep Pack");
}

// A link to a folder is not followed into; a link to a program ranks by the size of the program it names.
TEST(LaunchTargetSearch, Links) {
    const TempDir dir;
    const TempDir elsewhere;
    // The files outside are larger than Small.exe on purpose. If the search went into the linked
    // folder, the 90 MB Game.exe would win the first check.
    build(elsewhere, {{"Outside/Game.exe", 90 * MB}, {"Big.exe", 70 * MB}});
    build(dir, {{"Small.exe", 2 * MB}});
    // This link must be checked before the second one is added, because Big.exe wins once it is
    // there and would hide a wrongly followed folder.
    fs::create_directory_symlink(elsewhere.path() / "Outside", dir.path() / "Linked");
    EXPECT_EQ(findBestLaunchable(dir.path(), "Pack").targetPath, (dir.path() / "Small.exe").string());
    fs::create_symlink(elsewhere.path() / "Big.exe", dir.path() / "Big.exe");
    // The target is the path of the link inside the searched folder, not the file it leads to.
    EXPECT_EQ(findBestLaunchable(dir.path(), "Pack").targetPath, (dir.path() / "Big.exe").string());
}

TEST(LaunchTargetSearch, ConsoleFilesThroughTheLibrary) {
    const TempDir dir;
    // The ROM has only 40000 bytes and lies one level deeper than the 5 MB executable, yet it must
    // win. The text file next to it must not be taken for a game.
    build(dir, {{"Game.exe", 5 * MB}, {"roms/Cool_Game.nes", 40000}, {"roms/notes.txt"}});
    const LaunchableCandidate found = findBestLaunchable(dir.path(), "Pack");
    EXPECT_EQ(found.kind, ImportedGameKind::consoleGame);
    EXPECT_EQ(found.targetPath, (dir.path() / "roms/Cool_Game.nes").string());
    EXPECT_EQ(found.workingDirectory, (dir.path() / "roms").string());
    EXPECT_EQ(found.consoleSystemID, "nes");
    // Only the presence of a name is checked, so its wording can change without breaking this
    // test. The system id above is compared exactly.
    EXPECT_TRUE(found.consoleSystemName && !found.consoleSystemName->empty());
}

TEST(LaunchTargetSearch, AMissingFolderFindsNothing) {
    const TempDir dir;
    // A folder that is not there must end in the importer's own error. A filesystem_error escaping
    // from the walk would fail this check.
    EXPECT_THROW(findBestLaunchable(dir.path() / "gone", "Gone"), GameImportError);
}

TEST(LaunchTargetSearch, NameRules) {
    // The size and both ends are pinned, so adding, removing or moving a token at either end has
    // to be repeated here.
    EXPECT_EQ(ignoredExeTokens().size(), 25u);
    EXPECT_EQ(ignoredExeTokens().front(), "unins");
    EXPECT_EQ(ignoredExeTokens().back(), "battleye");
    // Case does not matter, but the whole name must match: "game" is generic and "games" is not.
    for (const char* name : {"game", "Launcher", "START", "play", "main", "shipping"}) {
        EXPECT_TRUE(isGenericExeName(name)) << name;
    }
    EXPECT_FALSE(isGenericExeName("games"));
    for (const char* name : {"Downloads", "desktop", "documents", "win64", "Win32", "bin", "binaries", "game", "x64"}) {
        EXPECT_TRUE(isGenericFolderName(name)) << name;
    }
    EXPECT_FALSE(isGenericFolderName("My Game"));
}

}  // namespace
}  // namespace tolvane::app::importer
