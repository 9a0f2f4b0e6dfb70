#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/steam/LoginUsersFile.h"
#include "tests/support/TempDir.h"

namespace tolvane::steam {
namespace {

using testing::readFile;
using testing::testDataPath;

const std::string kInput = readFile(testDataPath("core/steam/golden/loginusers_crlf_bom.vdf"));
const std::string kOffline = readFile(testDataPath("core/steam/golden/loginusers_crlf_bom.offline.vdf"));

TEST(LoginUsersFile, WritesAtomicallyAndKeepsPermissions) {
    testing::TempDir dir;
    const auto file = dir.write("config/loginusers.vdf", kInput);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    int asked = 0;
    const auto notRunning = [&] {
        ++asked;
        return false;
    };
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), file, true, notRunning), OfflineModeWrite::Written);
    EXPECT_EQ(readFile(file), kOffline);
    EXPECT_EQ(asked, 2);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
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
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), file, true, [&] { return ++asked > 1; }),
              OfflineModeWrite::SteamRunning);
    EXPECT_EQ(readFile(file), kInput);
}

TEST(LoginUsersFile, UnreadableFiles) {
    testing::TempDir dir;
    const auto notRunning = [] { return false; };
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), dir.path() / "missing.vdf", true, notRunning),
              OfflineModeWrite::Unreadable);
    const auto binary = dir.write("loginusers.vdf", "\"users\"\xFF");
    EXPECT_EQ(writeOfflineMode(patchers::localFileSystem(), binary, true, notRunning), OfflineModeWrite::Unreadable);
    EXPECT_EQ(readFile(binary), "\"users\"\xFF");
}

}  // namespace
}  // namespace tolvane::steam
