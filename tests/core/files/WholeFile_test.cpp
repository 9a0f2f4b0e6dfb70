/*
 * Checks that readWholeFile returns a file's exact bytes, and an empty optional rather than an
 * exception when reading fails.
 */
#include "core/files/WholeFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace tolvane::files {
namespace {

TEST(WholeFile, ComesBackWholePastOneReadChunkWithItsNuls) {
    testing::TempDir folder;
    std::string content;
    // Every seventh byte is NUL, starting with the first, so handling the content as a C string
    // would lose all of it.
    for (int i = 0; i < 40000; ++i) content.push_back(static_cast<char>(i % 7 == 0 ? '\0' : 'a' + i % 26));
    EXPECT_EQ(readWholeFile(folder.write("big.bin", content)), content);
    EXPECT_EQ(readWholeFile(folder.write("empty", "")), std::string());
}

TEST(WholeFile, AFileThatCannotBeReadGivesNothingInsteadOfEndingTheProgram) {
    testing::TempDir folder;
    // Opening a folder succeeds; the first read fails (EISDIR), which a stream iterator turns into a throw.
    EXPECT_EQ(readWholeFile(folder.path()), std::nullopt);
    EXPECT_EQ(readWholeFile(folder.path() / "missing"), std::nullopt);
}

TEST(WholeFile, ReadsAKernelFileWhoseSizeIsUnknownUntilRead) {
    const auto commandLine = readWholeFile("/proc/self/cmdline");
    ASSERT_TRUE(commandLine.has_value());
    // The kernel reports size 0 for this file, so trusting the size would give an empty string.
    // The test program's name must contain core_tests.
    EXPECT_NE(commandLine->find("core_tests"), std::string::npos);
}

}  // namespace
}  // namespace tolvane::files
