/*
 * Tests the mirror tree that prepareRuntimeHost builds for a CrossOver installation, and the
 * variables a launch hands to Wine. The mirror holds links back to CrossOver's own folders beside
 * a real copy of its launcher. The mirror tests share one fixture with a fake CrossOver and an
 * empty target; most of them prepare once, disturb one side or nothing, prepare again and compare.
 * The launch environment tests then check which variables get through and which tree CX_ROOT and
 * the Wine path point to.
 */
#include "app/crossover/RuntimeHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "app/crossover/Bottles.h"
#include "app/paths/Paths.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/FakeCrossOver.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using testing::FakeCrossOver;

// The paths build on each other in declaration order (dir, mirror, folder, hosted), so reordering
// these members would read one before it is initialised. Nothing here creates the mirror itself,
// which NoLauncherMeansNoMirror depends on.
class RuntimeHostMirror : public ::testing::Test {
protected:
    FakeCrossOver crossOver;
    tolvane::testing::TempDir dir;
    fs::path mirror = dir.path() / "RuntimeHost";
    fs::path folder = CrossOverEngine::mirrorCrossOverFolder(mirror);
    fs::path hosted = folder / "Tolvane-Hosted Application";

    // Uses lstat so that a link reports its own inode rather than its target's; with stat, a link
    // that was deleted and made again would look unchanged. A missing entry gives 0.
    static ino_t inode(const fs::path& path) {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    }
};

TEST_F(RuntimeHostMirror, FirstRunBuildsTheWholeTree) {
    ASSERT_TRUE(CrossOverEngine::prepareRuntimeHost(crossOver.root(), mirror));
    EXPECT_EQ(fs::read_symlink(folder / "lib"), crossOver.root() / "lib");
    EXPECT_EQ(fs::read_symlink(folder / "share"), crossOver.root() / "share");
    // A relative link, resolved inside the mirror's folder. The last check below walks it: bin
    // leads to the hosted folder, ".." climbs back to the mirror's folder, and lib there leads on
    // to CrossOver's lib.
    EXPECT_EQ(fs::read_symlink(folder / "bin"), "Tolvane-Hosted Application");
    EXPECT_EQ(fs::read_symlink(hosted / "wineserver"), crossOver.root() / "bin/wineserver");
    const fs::path launcher = CrossOverEngine::mirrorLauncher(mirror);
    EXPECT_EQ(launcher, hosted / "wine");
    EXPECT_FALSE(fs::is_symlink(launcher));
    EXPECT_EQ(tolvane::testing::readFile(launcher), tolvane::testing::readFile(crossOver.launcher()));
    // The mask keeps the permission bits including set-id and sticky, so the copy has to be
    // exactly 0755.
    EXPECT_EQ(fs::status(launcher).permissions() & fs::perms::all, fs::perms(0755));
    // Through the mirror, CrossOver's own files are where CrossOver expects them beside its launcher.
    EXPECT_EQ(tolvane::testing::readFile(folder / "bin/../lib/libwine.so"), "lib");
}

TEST_F(RuntimeHostMirror, SecondRunChangesNothing) {
    ASSERT_TRUE(CrossOverEngine::prepareRuntimeHost(crossOver.root(), mirror));
    // Taken right after the first run. An entry that the second run replaced with an identical one
    // would have the same content but normally a new inode, which comparing contents could not
    // show.
    const std::set<ino_t> before{inode(folder / "lib"), inode(folder / "bin"), inode(hosted / "wine"),
                                 inode(hosted / "wineserver")};
    ASSERT_TRUE(CrossOverEngine::prepareRuntimeHost(crossOver.root(), mirror));
    const std::set<ino_t> after{inode(folder / "lib"), inode(folder / "bin"), inode(hosted / "wine"),
                                inode(hosted / "wineserver")};
    EXPECT_EQ(before, after);
}

TEST_F(RuntimeHostMirror, RepairsWrongLinksStrayFilesAndAResizedLauncher) {
    ASSERT_TRUE(CrossOverEngine::prepareRuntimeHost(crossOver.root(), mirror));
    // Three kinds of damage at once: a link with the wrong target, a non-empty real directory
    // where a link belongs, which a plain remove could not delete, and a source launcher whose
    // text has changed since it was copied.
    fs::remove(folder / "lib");
    fs::create_symlink("/old/cxoffice/lib", folder / "lib");
    fs::remove(folder / "share");
    fs::create_directories(folder / "share/stray");
    crossOver.setLauncher("#!/bin/sh\necho a newer launcher\n");
    ASSERT_TRUE(CrossOverEngine::prepareRuntimeHost(crossOver.root(), mirror));
    EXPECT_EQ(fs::read_symlink(folder / "lib"), crossOver.root() / "lib");
    EXPECT_EQ(fs::read_symlink(folder / "share"), crossOver.root() / "share");
    EXPECT_EQ(tolvane::testing::readFile(hosted / "wine"), "#!/bin/sh\necho a newer launcher\n");
}

TEST_F(RuntimeHostMirror, ANonExecutableCopyIsReplacedAndVanishedEntriesStay) {
    ASSERT_TRUE(CrossOverEngine::prepareRuntimeHost(crossOver.root(), mirror));
    // The content still matches the source, so the lost execute bits alone must cause the repair.
    fs::permissions(hosted / "wine", fs::perms(0644));
    fs::remove_all(crossOver.root() / "share");
    ASSERT_TRUE(CrossOverEngine::prepareRuntimeHost(crossOver.root(), mirror));
    EXPECT_EQ(fs::status(hosted / "wine").permissions() & fs::perms::all, fs::perms(0755));
    // The link now dangles, as its target was removed above. is_symlink looks at the link itself,
    // while exists would follow it and say false.
    EXPECT_TRUE(fs::is_symlink(folder / "share"));
}

TEST_F(RuntimeHostMirror, NoLauncherMeansNoMirror) {
    // The launcher is present but not executable here, and in the second case the whole CrossOver
    // folder is absent. Both must be refused before anything is created at the mirror's path.
    fs::permissions(crossOver.launcher(), fs::perms(0644));
    EXPECT_FALSE(CrossOverEngine::prepareRuntimeHost(crossOver.root(), mirror));
    EXPECT_FALSE(fs::exists(mirror));
    EXPECT_FALSE(CrossOverEngine::prepareRuntimeHost(dir.path() / "no-crossover", mirror));
    EXPECT_FALSE(fs::exists(mirror));
}

TEST(LaunchEnvironment, HoldsExactlyThePassedVariablesAndTheBottle) {
    FakeCrossOver crossOver;
    testing::BottleTree bottles;
    bottles.addSteamBottle("Games");
    using tolvane::testing::ScopedEnv;
    // API_TOKEN and WINEPREFIX are set here but missing from the expected names, so a launch that
    // simply copied the application's environment would fail the comparison.
    ScopedEnv path("PATH", "/usr/bin:/bin"), lang("LANG", "de_DE.UTF-8"), display("DISPLAY", ":7"),
        runtime("XDG_RUNTIME_DIR", "/run/user/1000"), all("LC_ALL", std::nullopt), ssh("SSH_AUTH_SOCK", std::nullopt),
        wayland("WAYLAND_DISPLAY", std::nullopt), secret("API_TOKEN", "secret"), prefix("WINEPREFIX", "/elsewhere"),
        forced("TOLVANE_CX_BOTTLE", std::nullopt);
    const auto environment = CrossOverEngine::launchEnvironment();
    std::set<std::string> keys;
    for (const auto& [name, value] : environment) keys.insert(name);
    std::set<std::string> expected{"PATH", "LANG", "DISPLAY", "XDG_RUNTIME_DIR", "HOME", "CX_BOTTLE", "CX_ROOT"};
    // Whether these four are set depends on the machine running the test, so they are expected
    // just when they are present.
    for (const char* name : {"USER", "LOGNAME", "TMPDIR", "XAUTHORITY"}) {
        if (std::getenv(name) != nullptr) expected.insert(name);
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(environment.at("LANG"), "de_DE.UTF-8");
    EXPECT_EQ(environment.at("CX_BOTTLE"), "Games");
    EXPECT_EQ(environment.at("HOME"), CrossOverEngine::realUserHome().string());
    EXPECT_EQ(environment.at("CX_ROOT"), CrossOverEngine::mirrorCrossOverFolder(Paths::runtimeHost()).string());
    EXPECT_EQ(CrossOverEngine::hostedWine(), CrossOverEngine::mirrorLauncher(Paths::runtimeHost()));

    const auto plain = CrossOverEngine::plainWineEnvironment("/prefixes/game");
    // The prefix passed in wins over the "/elsewhere" that is set in the test's own environment.
    EXPECT_EQ(plain.at("WINEPREFIX"), "/prefixes/game");
    EXPECT_FALSE(plain.contains("CX_BOTTLE"));
    EXPECT_FALSE(plain.contains("API_TOKEN"));
}

TEST(LaunchEnvironment, WithoutCrossOverFallsBackToItsOwnTree) {
    FakeCrossOver crossOver;
    // Without a launcher to copy, CX_ROOT and the Wine path must both move to CrossOver's own
    // tree, so that the two still name the same tree.
    fs::remove(crossOver.launcher());
    EXPECT_EQ(CrossOverEngine::launchEnvironment().at("CX_ROOT"), crossOver.root().string());
    EXPECT_EQ(CrossOverEngine::hostedWine(), crossOver.root() / "bin/wine");
}

}  // namespace
}  // namespace tolvane::app
