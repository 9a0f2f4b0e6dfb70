/*
 * Checks that ShotHome::create copies a sample tree into a new folder under TMPDIR, puts the
 * copy's own path in place of @SHOT_HOME@ in its settings files, and that the copy lasts as long
 * as the returned object. Each test first aims TMPDIR at a folder of its own, so the copy lands
 * where the test can look and a failed create can be seen to leave nothing. The enter step then
 * changes the environment of the whole process, so the test that calls it sets up guards for those
 * variables beforehand.
 */
#include "app/shots/ShotHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/crossover/RuntimeHost.h"
#include "app/platform/process/Executable.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::shots {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScopedEnv;
using testing::TempDir;

TEST(ShotHome, ACopyOfTheSampleInAPrivateFolderThatNamesItselfAndGoesAway) {
    const TempDir sample;
    // The placeholder is followed by \/, JSON's escaped slash, and those escapes must survive the
    // copy: with a root of /tmp/x the value reads /tmp/x\/Games\/a.exe, which a JSON parser turns
    // into /tmp/x/Games/a.exe.
    sample.write(".local/share/Tolvane/imported-games.json", R"([{"targetPath": "@SHOT_HOME@\/Games\/a.exe"}])");
    sample.write(".config/Tolvane/Tolvane Studio.conf", "[General]\npath=@SHOT_HOME@/x\n");
    sample.write("Games/a.exe", "MZ @SHOT_HOME@");
    const TempDir temporary;
    const ScopedEnv tmpdir("TMPDIR", temporary.path().string());

    std::string error;
    // Declared outside the block so the path can still be checked once home has been destroyed.
    fs::path root;
    {
        const std::unique_ptr<ShotHome> home = ShotHome::create(sample.path(), error);
        ASSERT_NE(home, nullptr) << error;
        root = home->root();
        EXPECT_EQ(root.parent_path(), temporary.path());
        struct stat status {};
        ASSERT_EQ(::stat(root.c_str(), &status), 0);
        // st_mode also holds the file type, so the mask keeps the permission bits alone; 0700
        // shuts out the group and everyone else.
        EXPECT_EQ(status.st_mode & 0777, 0700U);
        EXPECT_EQ(readFile(root / ".local/share/Tolvane/imported-games.json"),
                  R"([{"targetPath": ")" + root.string() + R"(\/Games\/a.exe"}])");
        EXPECT_EQ(readFile(root / ".config/Tolvane/Tolvane Studio.conf"), "[General]\npath=" + root.string() + "/x\n");
        EXPECT_EQ(readFile(root / "Games/a.exe"), "MZ @SHOT_HOME@") << "programs are copied as they are";
        EXPECT_EQ(readFile(sample.path() / "Games/a.exe"), "MZ @SHOT_HOME@");
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_TRUE(fs::exists(sample.path() / ".config/Tolvane/Tolvane Studio.conf")) << "the sample stays";
}

TEST(ShotHome, EnteringPointsTheProcessIntoTheCopy) {
    const TempDir sample;
    sample.write("a", "b");
    const TempDir temporary;
    const ScopedEnv tmpdir("TMPDIR", temporary.path().string());
    std::vector<std::unique_ptr<ScopedEnv>> kept;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "TOLVANE_SHOT_DIR", "SDL_AUDIODRIVER"}) {
        // getenv gives null for an unset variable, and a std::string cannot be built from null, so
        // unset is passed on as nullopt and stays distinct from set but empty.
        const char* value = std::getenv(name);
        kept.push_back(std::make_unique<ScopedEnv>(name, value ? std::optional<std::string>(value) : std::nullopt));
    }
    std::string error;
    const std::unique_ptr<ShotHome> home = ShotHome::create(sample.path(), error);
    ASSERT_NE(home, nullptr) << error;
    home->enter("/out/shots");
    EXPECT_EQ(fs::path(std::getenv("HOME")), home->root());
    EXPECT_EQ(fs::path(std::getenv("XDG_DATA_HOME")), home->root() / ".local/share");
    EXPECT_EQ(fs::path(std::getenv("XDG_CONFIG_HOME")), home->root() / ".config");
    EXPECT_EQ(fs::path(std::getenv("XDG_CACHE_HOME")), home->root() / ".cache");
    EXPECT_EQ(fs::path(std::getenv("XDG_STATE_HOME")), home->root() / ".local/state");
    // The sample holds nothing but the file a, so this folder cannot have come from the copy and
    // has to be made for the run.
    EXPECT_TRUE(fs::is_directory(home->root() / ".local/state"));
    EXPECT_STREQ(std::getenv("TOLVANE_SHOT_DIR"), "/out/shots");
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
}

// The library shows a bottle's games only where CrossOver is installed: the sample carries both, where the run
// points the CrossOver settings.
TEST(ShotHome, TheSampleHoldsACrossOverInstallationBesideItsBottle) {
    const TempDir temporary;
    const ScopedEnv tmpdir("TMPDIR", temporary.path().string());
    std::string error;
    const std::unique_ptr<ShotHome> home = ShotHome::create(ShotHome::sampleTree(), error);
    ASSERT_NE(home, nullptr) << error;
    // The launcher must arrive in the copy with its execute permission; a plain readable file
    // would fail here.
    EXPECT_TRUE(platform::isExecutableFile(CrossOverEngine::crossOverLauncher(home->crossOverRoot())));
    EXPECT_TRUE(fs::is_regular_file(home->bottlesRoot() / "Steam/cxbottle.conf"));
    EXPECT_TRUE(fs::is_regular_file(home->bottlesRoot() / "Steam/drive_c/Program Files (x86)/Steam/steam.exe"));
}

TEST(ShotHome, AMissingSampleLeavesNothingBehind) {
    const TempDir temporary;
    const ScopedEnv tmpdir("TMPDIR", temporary.path().string());
    std::string error;
    // The sample's path lies inside the TMPDIR folder itself, so the emptiness check below covers
    // both a half-made copy and a sample folder created by mistake.
    EXPECT_EQ(ShotHome::create(temporary.path() / "no-sample", error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
}  // namespace tolvane::app::shots
