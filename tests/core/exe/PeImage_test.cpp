/*
 * Checks is32BitWindowsExecutable and isWholePeImage against real programs. The fixture compiles
 * one tiny C source with a 32-bit and a 64-bit compiler into its own folder, and the tests then
 * try damaged copies: shortened, with a moved header offset, or with a broken signature.
 * tiny32.exe and tiny64.exe themselves stay as built, since changed bytes go to files of other
 * names. The last test needs no compiler, so it also runs where mingw-w64 is absent.
 */
#include "core/exe/PeImage.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::exe {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::TempDir;

// The which command ends with status 0 only when it finds the program on the PATH.
bool onPath(const std::string& program) {
    return tolvane::testing::runTool({"which", program}, fs::current_path()) == 0;
}

// A real program from each of Debian's two mingw-w64 compilers.
class BuiltPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* compiler : {"i686-w64-mingw32-gcc", "x86_64-w64-mingw32-gcc"}) {
            if (!onPath(compiler)) TOLVANE_SKIP_MISSING(compiler << " (gcc-mingw-w64-i686, gcc-mingw-w64-x86-64)");
        }
        const fs::path source = folder_.write("tiny.c", "int main(void) { return 0; }\n");
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on both
        // programs being there.
        ASSERT_EQ(tolvane::testing::runTool({"i686-w64-mingw32-gcc", "-s", "-o", "tiny32.exe", source.string()},
                                            folder_.path()),
                  0);
        ASSERT_EQ(tolvane::testing::runTool({"x86_64-w64-mingw32-gcc", "-s", "-o", "tiny64.exe", source.string()},
                                            folder_.path()),
                  0);
    }
    // The program's bytes with the PE header offset at bytes 60 to 63 replaced.
    fs::path withHeaderOffset(const fs::path& program, std::uint32_t offset) const {
        std::string bytes = tolvane::testing::readFile(program);
        // Least significant byte first, as PE stores the field: 0x100000 becomes 00 00 10 00. The
        // program must hold at least 64 bytes.
        for (int i = 0; i < 4; ++i) bytes[60 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        // Each call writes the same moved.exe, so check one result before asking for the next.
        return folder_.write("moved.exe", bytes);
    }

    TempDir folder_;
};

TEST_F(BuiltPrograms, OnlyThe32BitBuildIs32Bit) {
    EXPECT_TRUE(is32BitWindowsExecutable(folder_.path() / "tiny32.exe"));
    EXPECT_FALSE(is32BitWindowsExecutable(folder_.path() / "tiny64.exe")) << "PE32+ is not 32-bit";
    EXPECT_TRUE(isWholePeImage(folder_.path() / "tiny32.exe"));
    EXPECT_TRUE(isWholePeImage(folder_.path() / "tiny64.exe"));
}

TEST_F(BuiltPrograms, ShortFilesAndFarHeadersAreNot) {
    const std::string program = tolvane::testing::readFile(folder_.path() / "tiny32.exe");
    // The header offset fills bytes 60 to 63, so a file of 63 bytes lacks its last byte.
    EXPECT_FALSE(is32BitWindowsExecutable(folder_.write("63.exe", program.substr(0, 63))));
    // Writing back the offset where the signature really is must not matter; this shows that the
    // refusals below come from the offset, not from the rewriting. The explicit length 4 keeps
    // both NULs in the search text.
    EXPECT_TRUE(is32BitWindowsExecutable(withHeaderOffset(
        folder_.path() / "tiny32.exe", static_cast<std::uint32_t>(program.find(std::string("PE\0\0", 4))))));
    EXPECT_FALSE(is32BitWindowsExecutable(withHeaderOffset(folder_.path() / "tiny32.exe", 0x100000)));
    // A header offset past the end of the file, and a signature that is not "PE\0\0".
    EXPECT_FALSE(is32BitWindowsExecutable(withHeaderOffset(folder_.path() / "tiny32.exe", 0xFFFFF)));
    std::string noSignature = program;
    noSignature[program.find(std::string("PE\0\0", 4)) + 1] = 'X';
    EXPECT_FALSE(is32BitWindowsExecutable(folder_.write("nosig.exe", noSignature)));
}

TEST_F(BuiltPrograms, WholeImagesAreToldFromCutOrForeignFiles) {
    const std::string program = tolvane::testing::readFile(folder_.path() / "tiny64.exe");
    std::string noSignature = program;
    noSignature[program.find(std::string("PE\0\0", 4))] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"whole program", program, true},
        {"cut in half", program.substr(0, program.size() / 2), false},
        {"cut by one byte", program.substr(0, program.size() - 1), false},
        {"headers only", program.substr(0, 512), false},
        {"no PE signature", noSignature, false},
        {"text file", "MZ but not really", false},
        {"empty", "", false},
    };
    // Each case rewrites probe.exe, so only c.name tells which one failed.
    for (const Case& c : cases) EXPECT_EQ(isWholePeImage(folder_.write("probe.exe", c.bytes)), c.whole) << c.name;
    EXPECT_FALSE(isWholePeImage(folder_.path()));
    EXPECT_FALSE(isWholePeImage(folder_.path() / "missing.exe"));
}

TEST(PeTest, FilesThatAreNoProgramsAreNot) {
    TempDir folder;
    EXPECT_FALSE(is32BitWindowsExecutable(folder.path() / "missing.exe"));
    EXPECT_FALSE(is32BitWindowsExecutable(folder.path()));
    EXPECT_FALSE(is32BitWindowsExecutable(folder.write("script.bat", "@echo off\r\nstart game.exe\r\n")));
    EXPECT_FALSE(is32BitWindowsExecutable(folder.write("zeros.exe", std::string(4096, '\0'))));
}

}  // namespace
}  // namespace tolvane::exe
