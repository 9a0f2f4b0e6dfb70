/*
 * Runs writeOfflineMode on files in a temporary directory and checks both the outcome it returns
 * and the bytes left on disk. The caller passes in the question whether Steam is running, so the
 * tests can answer it as they like and count how often it is asked. Damaged inputs are derived
 * from one golden file and run through a parameterized test, which expects the file untouched and
 * a copy beside it.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/steam/LoginUsersFile.h"
#include "core/steam/TextVdf.h"
#include "tests/core/patchers/FaultyFileSystem.h"
#include "tests/support/TempDir.h"

namespace tolvane::steam {
namespace {

using testing::readFile;
using testing::testDataPath;

// Held at namespace scope because the damaged cases below are cut from it outside any test body.
const std::string kInput = readFile(testDataPath("core/steam/golden/loginusers_crlf_bom.vdf"));
const std::string kOffline = readFile(testDataPath("core/steam/golden/loginusers_crlf_bom.offline.vdf"));

TEST(LoginUsersFile, WritesAtomicallyAndKeepsPermissions) {
    testing::TempDir dir;
    const auto file = dir.write("config/loginusers.vdf", kInput);
    // Set explicitly so that the check below doesn't depend on the umask: the rewritten file must
    // carry this mode over.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    int asked = 0;
    const auto notRunning = [&] {
        ++asked;
        return false;
    };
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), file, true, notRunning), OfflineModeWrite::Written);
    EXPECT_EQ(readFile(file), kOffline);
    // Steam is asked about twice in one successful write, the second time after the text has been
    // prepared.
    EXPECT_EQ(asked, 2);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), file, true, notRunning), OfflineModeWrite::AlreadySet);
}

TEST(LoginUsersFile, NeverWritesWhileSteamRuns) {
    testing::TempDir dir;
    const auto file = dir.write("loginusers.vdf", kInput);
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), file, true, [] { return true; }),
              OfflineModeWrite::SteamRunning);
    // Steam started while the text was being prepared.
    int asked = 0;
    // The first call compares 1 > 1 and answers no, the second compares 2 > 1 and answers yes, so
    // the write must stop at the later check.
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), file, true, [&] { return ++asked > 1; }),
              OfflineModeWrite::SteamRunning);
    EXPECT_EQ(readFile(file), kInput);
}

TEST(LoginUsersFile, UnreadableFiles) {
    testing::TempDir dir;
    const auto notRunning = [] { return false; };
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), dir.path() / "missing.vdf", true, notRunning),
              OfflineModeWrite::Unreadable);
    // The byte 0xFF can't occur in UTF-8, so this is reported as Unreadable, not as NotUnderstood,
    // which the damaged but decodable files below get.
    const auto binary = dir.write("loginusers.vdf", "\"users\"\xFF");
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), binary, true, notRunning), OfflineModeWrite::Unreadable);
    EXPECT_EQ(readFile(binary), "\"users\"\xFF");
}

struct DamagedLoginUsers {
    // Becomes part of the test's name, so it may hold just letters and digits.
    std::string name;
    std::string bytes;
};

// Replaces the first occurrence. The check that the text was found keeps a changed golden file
// from quietly turning a damaged case into an intact one.
std::string replaced(std::string text, std::string_view what, std::string_view with) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return text.replace(at, what.size(), with);
}

class DamagedLoginUsersFile : public ::testing::TestWithParam<DamagedLoginUsers> {};

// Each would be rewritten were it read as the editor reads it: the second account's WantsOfflineMode is "0".
TEST_P(DamagedLoginUsersFile, IsLeftAsItIsWithACopySetAside) {
    testing::TempDir dir;
    const auto file = dir.write("config/loginusers.vdf", GetParam().bytes);
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), file, true, [] { return false; }),
              OfflineModeWrite::NotUnderstood);
    EXPECT_EQ(readFile(file), GetParam().bytes);
    const std::vector<std::string> names = testing::sortedNames(dir.path() / "config");
    // Two names mean the file and its copy, with no temporary file left behind. The original name
    // is a prefix of the copy's name, so it sorts first and the copy is names[1].
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[1].starts_with("loginusers.vdf.unreadable-")) << names[1];
    EXPECT_EQ(readFile(dir.path() / "config" / names[1]), GetParam().bytes);
}

// The NUL case passes the length 5 (quote, b, NUL, o, quote), since a plain literal would end at
// the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLoginUsersFile,
    ::testing::Values(DamagedLoginUsers{"CutShort", kInput.substr(0, kInput.size() - 3)},
                      DamagedLoginUsers{"MixedLineEnds", replaced(kInput, "\"Ana\"\r\n", "\"Ana\"\n")},
                      DamagedLoginUsers{"NulInAValue", replaced(kInput, "\"bo\"", std::string("\"b\0o\"", 5))},
                      DamagedLoginUsers{"TextPastedIn", replaced(kInput, "{\r\n", "{\r\nusers: ana, bo\r\n")},
                      DamagedLoginUsers{"UnclosedQuote", replaced(kInput, "\"bo\"", "\"bo")},
                      DamagedLoginUsers{"ExtraClosingBrace", kInput + "}\r\n"}),
    [](const auto& info) { return info.param.name; });

// The counterpart of the damaged cases: both line ending styles, comments and escaped quotes must
// pass the check for whole text.
TEST(LoginUsersFile, FilesAsSteamWritesThemReadWhole) {
    for (const char* name : {"loginusers_crlf_bom.vdf", "loginusers_crlf_bom.offline.vdf",
                             "loginusers_lf_existing_keys.vdf", "loginusers_lf_existing_keys.online.vdf"}) {
        EXPECT_TRUE(readsAsWholeTextVdf(readFile(testDataPath(std::string("core/steam/golden/") + name)))) << name;
    }
    EXPECT_TRUE(readsAsWholeTextVdf("\"users\"\n{\n\t// a comment\n\t\"7\"\t\"a \\\"quoted\\\" name\"\n}\n"));
}

}  // namespace
}  // namespace tolvane::steam
