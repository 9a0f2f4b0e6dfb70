#include <cstdlib>

#include <gtest/gtest.h>

#include "core/steam/LoginUsersOfflineMode.h"
#include "core/steam/SteamAccount.h"
#include "tests/core/steam/SteamFixtures.h"

namespace tolvane::steam {
namespace {

using testing::readFile;
using testing::testDataPath;

struct GoldenCase {
    std::string input;
    bool offline;
    std::string golden;
};

class OfflineModeGolden : public ::testing::TestWithParam<GoldenCase> {};

// The rewrite compared byte for byte (with cmp) against hand-written files: CRLF, byte order mark, blank
// lines, indentation and the second account must all come back as they were.
TEST_P(OfflineModeGolden, MatchesGoldenFileByteForByte) {
    const GoldenCase& c = GetParam();
    const std::string input = readFile(testDataPath("core/steam/golden/" + c.input));
    testing::TempDir dir;
    const auto written = dir.write("loginusers.vdf", patchingOfflineMode(input, c.offline));
    const std::string golden = testDataPath("core/steam/golden/" + c.golden).string();
    const std::string command = "cmp '" + written.string() + "' '" + golden + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    // python3-vdf reads our output back, with the target account's flag as chosen.
    testing::runSteamFixtures("read '" + written.string() + "'", dir.path() / "read.json");
    const json::JsonValue read = testing::readJsonFile(dir.path() / "read.json");
    const std::string target = activeAccount(input)->steamID64;
    const json::JsonValue* account = read.get("users")->get(target);
    ASSERT_NE(account, nullptr);
    const json::JsonValue* wants = account->get("WantsOfflineMode");
    ASSERT_NE(wants, nullptr);
    EXPECT_EQ(wants->as_str(), c.offline ? "1" : "0");
    EXPECT_EQ(account->get("SkipOfflineModeWarning")->as_str(), "1");

    // Rewriting the result again with the same choice changes nothing.
    EXPECT_EQ(patchingOfflineMode(readFile(written), c.offline), readFile(written));
}

// python3-vdf and our reader see the same accounts in every checked-in file, rewritten or not.
TEST(OfflineModeGoldenFiles, PythonVdfSeesTheSameAccounts) {
    for (const std::string name : {"loginusers_crlf_bom.vdf", "loginusers_crlf_bom.offline.vdf",
                                   "loginusers_lf_existing_keys.vdf", "loginusers_lf_existing_keys.online.vdf"}) {
        testing::TempDir dir;
        const auto path = testDataPath("core/steam/golden/" + name);
        testing::runSteamFixtures("accounts '" + path.string() + "'", dir.path() / "accounts.json");
        json::JsonValue ours = json::JsonValue::array();
        for (const SteamAccount& account : parseLoginUsers(readFile(path))) ours.push(toJson(account));
        EXPECT_EQ(ours.to_json_string(), testing::readJsonFile(dir.path() / "accounts.json").to_json_string()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OfflineModeGolden,
    ::testing::Values(GoldenCase{"loginusers_crlf_bom.vdf", true, "loginusers_crlf_bom.offline.vdf"},
                      GoldenCase{"loginusers_lf_existing_keys.vdf", false, "loginusers_lf_existing_keys.online.vdf"}));

TEST(OfflineModeRewrite, WithoutReadableAccountEveryBlockIsTargetAndLinesGoIntoTheLastClosed) {
    // Neither block has a name, so no account is readable and both blocks count as targets.
    const std::string text =
        "\"users\"\n{\n\t\"1234567890\"\n\t{\n\t\t\"Timestamp\"\t\t\"1\"\n\t}\n"
        "\t\"1234567891\"\n\t{\n\t\t\"WantsOfflineMode\"\t\t\"1\"\n\t}\n}";
    const std::string expected =
        "\"users\"\n{\n\t\"1234567890\"\n\t{\n\t\t\"Timestamp\"\t\t\"1\"\n\t}\n"
        "\t\"1234567891\"\n\t{\n\t\t\"WantsOfflineMode\"\t\t\"0\"\n"
        "\t\t\"SkipOfflineModeWarning\"\t\t\"1\"\n\t}\n}";
    EXPECT_EQ(patchingOfflineMode(text, false), expected);
}

TEST(OfflineModeRewrite, TruncatedTargetBlockReplacesButInsertsNothing) {
    const std::string text =
        "\"users\"\n{\n\t\"76561198000000001\"\n\t{\n\t\t\"AccountName\"\t\t\"a\"\n"
        "\t\t\"WantsOfflineMode\"\t\t\"0\"";
    const std::string expected =
        "\"users\"\n{\n\t\"76561198000000001\"\n\t{\n\t\t\"AccountName\"\t\t\"a\"\n"
        "\t\t\"WantsOfflineMode\"\t\t\"1\"";
    EXPECT_EQ(patchingOfflineMode(text, true), expected);
}

TEST(OfflineModeRewrite, TextWithoutAccountsComesBackUnchanged) {
    for (const std::string text : {"", "\xEF\xBB\xBF", "garbage\r\n\r\n", "\"users\"\n{\n}\n"}) {
        EXPECT_EQ(patchingOfflineMode(text, true), text);
    }
}

}  // namespace
}  // namespace tolvane::steam
