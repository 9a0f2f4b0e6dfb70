/*
 * Drives emulationSelfTest and compares its report line by line. The tests use either the linked
 * library or a scripted one whose demos can be made to misbehave. Each report runs in a fixed
 * order: version, catalog, four demo cores, then the checks that need a folder on disk. So a
 * line's index tells which check produced it. The temporary folder passed in decides whether the
 * disk checks can start, and the tests inspect it afterwards for anything left behind.
 */
#include "app/emulation/EmulationSelfTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

namespace fs = std::filesystem;

// Holds the process id, so a test can work out the folder's name before the self-test, running in
// the same process, makes it.
std::string testFolderName() { return "tolvane-ps5-selftest-" + std::to_string(::getpid()); }

bool startsWith(const std::string& line, std::string_view start) { return line.starts_with(start); }

TEST(EmulationSelfTest, TheRealLibraryPassesElevenChecksAndLeavesNothing) {
    testing::TempDir temporary;
    const EmulationSelfTestResult result = emulationSelfTest(ZentarisLibrary::linked(), temporary.path());
    ASSERT_EQ(result.lines.size(), 11u);
    const std::vector<std::string_view> starts{
        "[PASS] zentaris built-in ffi version: {",
        "[PASS] zentaris catalog: ",
        "[PASS] zentaris core gb: ",
        "[PASS] zentaris core nes: ",
        "[PASS] zentaris core atari2600: ",
        "[PASS] zentaris core chip8: ",
        "[PASS] zentaris built-in ps5 bootloader: PPSA01234 entry=eboot.bin tier=",
        "[PASS] zentaris built-in m3u resolver: system=nes target=Disc1.nes",
        "[PASS] archive magic-byte detector (Built-In FFI): disguised-7z & rar5 verified",
        "[PASS] zentaris built-in download catalog: ",
        "[PASS] zentaris built-in folder scanner: found ",
    };
    // Only the start of each line is fixed; what follows, such as versions and counts, depends on
    // the linked library.
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_TRUE(startsWith(result.lines[i], starts[i])) << result.lines[i];
    EXPECT_TRUE(result.passed);
    EXPECT_NE(result.lines[6].find("Ultra"), std::string::npos) << result.lines[6];
    EXPECT_TRUE(result.lines[10].ends_with(" console loader(s), skipped PC ISO")) << result.lines[10];
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "the test folder is removed";
}

// A temporary folder the test cannot make its folder in. Root writes through a folder's mode bits, so it is
// given a read-only file system instead.
fs::path readOnlyFolder(const testing::TempDir& temporary) {
    // Changing modes would not stop root, so sysfs is used, where ordinary folders cannot be made.
    if (::geteuid() == 0) return "/sys";
    const fs::path folder = temporary.path() / "read-only";
    fs::create_directory(folder);
    // Mode 0555 lets the folder be listed and entered but gives nobody write permission, so making
    // a folder inside it fails.
    fs::permissions(folder, fs::perms(0555));
    return folder;
}

TEST(EmulationSelfTest, AReadOnlyTemporaryFolderEndsWithTheIOErrorAfterTheDemos) {
    testing::TempDir temporary;
    const fs::path folder = readOnlyFolder(temporary);
    const EmulationSelfTestResult result = emulationSelfTest(ZentarisLibrary::linked(), folder);
    EXPECT_FALSE(result.passed);
    // Seven lines are the version, the catalog, the four cores and the failed bootloader check;
    // the four checks after it add no lines once the folder cannot be made.
    ASSERT_EQ(result.lines.size(), 7u);
    EXPECT_TRUE(startsWith(result.lines[5], "[PASS] zentaris core chip8: ")) << result.lines[5];
    EXPECT_TRUE(startsWith(result.lines[6], "[FAIL] zentaris built-in ps5 bootloader test IO error: "))
        << result.lines[6];
    // The system's error text varies, so the test only requires that some text follows the prefix.
    EXPECT_GT(result.lines[6].size(),
              std::string_view("[FAIL] zentaris built-in ps5 bootloader test IO error: ").size());
    EXPECT_FALSE(fs::exists(folder / testFolderName()));
    std::error_code ignored;
    // Write permission is given back so the temporary folder can be cleaned up. When run as root
    // the folder was never made, so the error is ignored.
    fs::permissions(temporary.path() / "read-only", fs::perms(0755), ignored);
}

TEST(EmulationSelfTest, AFolderAlreadyInItsPlaceIsNeitherUsedNorRemoved) {
    testing::TempDir temporary;
    // Takes the self-test's own folder name beforehand, with a file whose contents would show any
    // overwriting.
    const fs::path planted = temporary.write(testFolderName() + "/sce_sys/param.json", R"({"titleId":"EVIL00000"})");
    const EmulationSelfTestResult result = emulationSelfTest(ZentarisLibrary::linked(), temporary.path());
    EXPECT_FALSE(result.passed);
    ASSERT_EQ(result.lines.size(), 7u);
    // The exact text of file_exists shows that an existing folder counts as an error rather than
    // being reused.
    EXPECT_EQ(result.lines[6], "[FAIL] zentaris built-in ps5 bootloader test IO error: " +
                                   std::make_error_code(std::errc::file_exists).message());
    EXPECT_EQ(testing::readFile(planted), R"({"titleId":"EVIL00000"})");
}

TEST(EmulationSelfTest, ADemoThatNeverChangesItsFrameOrSavesNothingFails) {
    // Each demo named here becomes known to the script; chip8 is left out on purpose, so opening
    // it fails.
    testing::ScriptedZentaris& script = testing::ScriptedZentaris::reset();
    script.demo("gb")->changes = false;
    script.demo("nes")->state.clear();
    script.demo("atari2600");
    testing::TempDir temporary;
    const EmulationSelfTestResult result = emulationSelfTest(testing::ScriptedZentaris::library(), temporary.path());
    EXPECT_FALSE(result.passed);
    // Only the first six lines are examined, so the length is given a lower bound rather than an
    // exact value.
    ASSERT_GE(result.lines.size(), 6u);
    EXPECT_EQ(result.lines[0],
              R"([PASS] zentaris built-in ffi version: {"engine":"Zentaris Core","version":"scripted"})");
    EXPECT_EQ(result.lines[1], "[FAIL] zentaris_catalog_json returned nil");
    // A 4x2 frame has 8 pixels of 4 bytes, hence 32B. The sizes match those of the passing
    // atari2600 line, so the unchanging frame alone causes this failure.
    EXPECT_EQ(result.lines[2], "[FAIL] zentaris core gb: 4x2 rgba=32B state=16B");
    // Here the frame does change, and the empty saved state, 0B, is what fails the check.
    EXPECT_EQ(result.lines[3], "[FAIL] zentaris core nes: 4x2 rgba=32B state=0B");
    EXPECT_EQ(result.lines[4], "[PASS] zentaris core atari2600: 4x2 rgba=32B state=16B");
    EXPECT_EQ(result.lines[5], "[FAIL] zentaris chip8 demo failed to open: unknown demo");
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "removed also when checks failed";
}

}  // namespace
}  // namespace tolvane::app::emulation
