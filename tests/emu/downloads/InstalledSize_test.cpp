/*
 * Checks how the size of an installed item is measured and where the default install folders lie.
 * The first test builds one temporary tree and measures several paths in it; the second sets the
 * two environment variables anew for each case before asking for the folders.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "emu/downloads/DownloadCatalog.h"
#include "emu/downloads/InstalledSize.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace zentaris::downloads {
namespace {

using tolvane::testing::TempDir;
namespace fs = std::filesystem;

TEST(InstalledSize, CountsFilesAndTwoLevelsOfFoldersWithoutFollowingLinksInside) {
    TempDir dir;
    dir.write("core_libretro.so", std::string(12345, 'c'));
    // A link passed in as the path itself is followed, so this one reports the 12345 bytes of its
    // target. Links met while walking a folder are treated differently.
    fs::create_symlink(dir.path() / "core_libretro.so", dir.path() / "linked_libretro.so");
    // An application folder: 10 bytes at its top, 20 in Contents, 30 one level further down.
    dir.write("Engine.app/Info", std::string(10, 'i'));
    dir.write("Engine.app/Contents/PkgInfo", std::string(20, 'p'));
    // The two counted levels are Engine.app and Contents, which gives 10 + 20 = 30. This file lies
    // one level too deep; counting it would give 60.
    dir.write("Engine.app/Contents/MacOS/engine", std::string(30, 'e'));
    // Links inside a folder are not followed, whether they lead to a file or to a folder.
    dir.write("Linked/own", std::string(7, 'o'));
    // Only the 7 bytes of "own" count. Following this link would give 7 + 12345 = 12352, and
    // following the next one would add the files of Engine.app.
    fs::create_symlink(dir.path() / "core_libretro.so", dir.path() / "Linked/file-link");
    fs::create_symlink(dir.path() / "Engine.app", dir.path() / "Linked/folder-link");
    fs::create_directory(dir.path() / "Empty");
    // Nothing exists at the target, so the expected size is 0, as for a missing path or no path at
    // all, and no exception is expected.
    fs::create_symlink(dir.path() / "absent", dir.path() / "dangling");

    const struct {
        std::string name;
        std::optional<fs::path> path;
        std::uint64_t size;
    } cases[] = {
        {"no path", std::nullopt, 0},
        {"a core file", dir.path() / "core_libretro.so", 12345},
        {"a link to a core file", dir.path() / "linked_libretro.so", 12345},
        {"an application folder", dir.path() / "Engine.app", 30},
        {"a folder with links", dir.path() / "Linked", 7},
        {"an empty folder", dir.path() / "Empty", 0},
        {"a missing path", dir.path() / "absent", 0},
        {"a dangling link", dir.path() / "dangling", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(installed_size(c.path), c.size) << c.name;
}

TEST(InstallFoldersTest, FollowTheDataFolderOfTheEnvironmentAtCallTime) {
    using tolvane::testing::ScopedEnv;
    // Without HOME the account's home folder comes from the user database, never a shared temporary folder.
    const passwd* account = ::getpwuid(::getuid());
    // Without an account record the next line would dereference a null pointer, so the test stops
    // here.
    ASSERT_NE(account, nullptr);
    const std::string account_data = std::string(account->pw_dir) + "/.local/share/Zentaris";
    // A relative XDG_DATA_HOME is ignored in favour of HOME. A HOME that is not valid UTF-8 gives
    // two empty paths and does not fall back to the account's folder; only a missing HOME does
    // that.
    const struct {
        std::string name;
        std::optional<std::string> xdg_data_home;
        std::optional<std::string> home;
        std::string cores;
        std::string engines;
    } cases[] = {
        {"XDG data folder", "/srv/data", "/home/player", "/srv/data/Zentaris/Cores", "/srv/data/Zentaris/Engines"},
        {"home folder", std::nullopt, "/home/player", "/home/player/.local/share/Zentaris/Cores",
         "/home/player/.local/share/Zentaris/Engines"},
        {"relative XDG data folder", "data", "/home/player", "/home/player/.local/share/Zentaris/Cores",
         "/home/player/.local/share/Zentaris/Engines"},
        {"home folder that is not text", std::nullopt, "/home/pl\xff", "", ""},
        {"no home folder in the environment", std::nullopt, std::nullopt, account_data + "/Cores",
         account_data + "/Engines"},
    };
    for (const auto& c : cases) {
        // Both variables are set in every round, so values from the surrounding environment cannot
        // decide a case. The guards live until the end of the round and thus cover the call.
        ScopedEnv data("XDG_DATA_HOME", c.xdg_data_home);
        ScopedEnv home("HOME", c.home);
        const auto folders = default_install_folders();
        EXPECT_EQ(folders.cores, c.cores) << c.name;
        EXPECT_EQ(folders.engines, c.engines) << c.name;
    }
}

}  // namespace
}  // namespace zentaris::downloads
