/*
 * Runs the local file system against real temporary folders to pin what the patchers build on:
 * writes that replace a file whole or leave it alone, copies that never overwrite, and reads that
 * refuse bad text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/patchers/FileSystem.h"
#include "tests/core/patchers/FaultyFileSystem.h"
#include "tests/support/TempDir.h"

namespace tolvane::patchers {
namespace {

TEST(LocalFileSystem, AtomicWriteSetsTheModeAndLeavesNoTemporaryFile) {
    testing::TempDir dir;
    const Path file = dir.write("settings.ini", "old");
    // The file exists already, so this covers replacing its text and setting the requested mode in
    // one call.
    localFileSystem().writeAtomically(file, "new", 0600);
    EXPECT_EQ(testing::readFile(file), "new");
    EXPECT_EQ(localFileSystem().permissions(file), 0600u);
    EXPECT_EQ(testing::sortedNames(dir.path()), std::vector<std::string>{"settings.ini"});
}

TEST(LocalFileSystem, FailedAtomicWriteRemovesItsTemporaryFile) {
    testing::TempDir dir;
    // A folder with something inside cannot be replaced by a file, so the final rename fails.
    dir.write("settings.ini/inside", "x");
    EXPECT_THROW(localFileSystem().writeAtomically(dir.path() / "settings.ini", "new", 0644),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(testing::sortedNames(dir.path()), std::vector<std::string>{"settings.ini"});
    EXPECT_EQ(testing::readFile(dir.path() / "settings.ini/inside"), "x");
}

TEST(LocalFileSystem, ExclusiveCopyNeverOverwrites) {
    testing::TempDir dir;
    const Path source = dir.write("a", "source");
    const Path taken = dir.write("b", "taken");
    // An unusual mode, so that finding 0440 on the copy shows it was taken from the source and is
    // not a default.
    localFileSystem().setPermissions(source, 0440);
    EXPECT_FALSE(localFileSystem().copyExclusively(source, taken));
    EXPECT_EQ(testing::readFile(taken), "taken");
    ASSERT_TRUE(localFileSystem().copyExclusively(source, dir.path() / "c"));
    EXPECT_EQ(testing::readFile(dir.path() / "c"), "source");
    EXPECT_EQ(localFileSystem().permissions(dir.path() / "c"), 0440u);
}

TEST(LocalFileSystem, ReadingRefusesTextThatIsNotUtf8) {
    testing::TempDir dir;
    // In UTF-8 the byte E9 opens a three-byte sequence, and here nothing follows it.
    const Path file = dir.write("latin1.ini", "caf\xE9");
    EXPECT_THROW(localFileSystem().readText(file), std::filesystem::filesystem_error);
    EXPECT_THROW(localFileSystem().readText(dir.path() / "absent"), std::filesystem::filesystem_error);
    // Listing a missing folder gives an empty result, whereas reading a missing file throws.
    EXPECT_TRUE(localFileSystem().list(dir.path() / "absent").empty());
}

}  // namespace
}  // namespace tolvane::patchers
