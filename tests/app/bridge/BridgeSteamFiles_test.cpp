/*
 * Feeds Steam's text files and Windows paths to the bridge's static functions and compares each
 * whole result with an expected value. Every test is a table of rows run through one loop, so a
 * new case is one more row. The tables keep a refused input, which gives nullopt, apart from input
 * that was read and held nothing. Several rows put a NUL or a byte that is not UTF-8 into
 * otherwise good text, because the first cuts the input short and the second refuses it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/TolvaneNativeBridge.h"

namespace tolvane::app {
namespace {

using namespace std::string_literals;
using Bridge = TolvaneNativeBridge;

// The two accounts carry opposite flags and leave the others out, so the expected booleans also
// show that an absent flag reads as false.
const std::string kLoginUsers =
    "\"users\"\n{\n"
    "\t\"76561197960287930\"\n\t{\n"
    "\t\t\"AccountName\"\t\t\"gabe\"\n\t\t\"PersonaName\"\t\t\"Gabe\"\n"
    "\t\t\"MostRecent\"\t\t\"1\"\n\t\t\"AllowAutoLogin\"\t\t\"1\"\n\t}\n"
    "\t\"76561197960287931\"\n\t{\n"
    "\t\t\"AccountName\"\t\t\"robin\"\n\t\t\"PersonaName\"\t\t\"Robin\"\n"
    "\t\t\"WantsOfflineMode\"\t\t\"1\"\n\t}\n"
    "}\n";

TEST(BridgeSteamFiles, LoginUsers) {
    const Bridge::SteamAccount gabe{"76561197960287930", "gabe", "Gabe", true, false, true};
    const Bridge::SteamAccount robin{"76561197960287931", "robin", "Robin", false, true, false};
    // The NUL is put here, after the first account's closing brace but before the outer one. The
    // parser must therefore return the first account from a "users" block that never closes.
    const std::size_t secondAccount = kLoginUsers.find("\t\"76561197960287931\"");
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::vector<Bridge::SteamAccount>> accounts;
    };
    // Empty text is a readable file without accounts and gives an empty list. The bad byte of the
    // last row stands in a trailing comment behind both accounts and still refuses the whole text.
    const std::vector<Case> cases = {
        {"BothAccounts", kLoginUsers, std::vector{gabe, robin}},
        {"NoAccounts", "", std::vector<Bridge::SteamAccount>{}},
        {"ReadUpToTheNul", kLoginUsers.substr(0, secondAccount) + "\0"s + kLoginUsers.substr(secondAccount),
         std::vector{gabe}},
        {"NotUtf8", kLoginUsers + "// caf\xE9\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Bridge::parseLoginUsers(c.text), c.accounts) << c.name;
}

TEST(BridgeSteamFiles, Manifests) {
    // Joins by length, so a NUL inside the members reaches the parser.
    const auto manifest = [](std::string members) { return "\"AppState\"\n{\n" + members + "}\n"; };
    struct Case {
        const char* name;
        std::string text;
        std::optional<Bridge::SteamManifest> manifest;
    };
    // Flags 6 contain the bit of 4 and still count as not installed, while absent flags read as 4
    // and count as installed. An app ID of 4294967296 is 2^32, one more than 32 bits hold, and is
    // refused rather than wrapped to 0.
    const std::vector<Case> cases = {
        {"Installed",
         manifest("\"appid\" \"1174180\"\n\"name\" \"Red Dead Redemption 2\"\n\"StateFlags\" \"4\"\n"
                  "\"installdir\" \"Red Dead Redemption 2\"\n\"SizeOnDisk\" \"121000000000\"\n"),
         Bridge::SteamManifest{1174180, "Red Dead Redemption 2", "Red Dead Redemption 2", 121000000000, 4, true}},
        {"Updating", manifest("\"appid\" \"10\"\n\"name\" \"Game\"\n\"StateFlags\" \"6\"\n"),
         Bridge::SteamManifest{10, "Game", "", 0, 6, false}},
        {"NoStateFlags", manifest("\"appid\" \"10\"\n\"name\" \"Game\"\n"),
         Bridge::SteamManifest{10, "Game", "", 0, 4, true}},
        {"NoName", manifest("\"appid\" \"10\"\n"), std::nullopt},
        {"IDOutOfRange", manifest("\"appid\" \"4294967296\"\n\"name\" \"Game\"\n"), std::nullopt},
        {"NameBehindNul", manifest("\"appid\" \"10\"\n\0\"name\" \"Game\"\n"s), std::nullopt},
        {"NotUtf8", manifest("\"appid\" \"10\"\n\"name\" \"Caf\xE9\"\n"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Bridge::parseSteamManifest(c.text), c.manifest) << c.name;
}

TEST(BridgeSteamFiles, CloudSettingIsThreeWay) {
    const std::string config =
        "\"UserLocalConfigStore\"\n{\n\"apps\"\n{\n"
        "\"10\"\n{\n\"CloudEnabled\" \"1\"\n}\n"
        "\"20\"\n{\n\"CloudEnabled\" \"0\"\n}\n"
        "\"30\"\n{\n\"LastPlayed\" \"1\"\n}\n"
        "}\n}\n";
    struct Case {
        std::string text;
        std::uint32_t appID;
        std::optional<bool> enabled;
    };
    // App 30 has a block without the setting and app 40 has no block; both must stay distinct from
    // a setting of "0".
    const std::vector<Case> cases = {
        {config, 10, true},
        {config, 20, false},
        {config, 30, std::nullopt},
        {config, 40, std::nullopt},
        {config + "// caf\xE9", 10, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Bridge::cloudSyncEnabled(c.text, c.appID), c.enabled) << c.appID;
}

TEST(BridgeSteamFiles, WindowsPathsInABottle) {
    struct Case {
        std::string windows;
        std::string bottle;
        std::optional<std::string> host;
    };
    // Drive C maps to drive_c, and ".." cannot climb above it: two steps up from the root still
    // end in drive_c/etc. A path without a drive gives nullopt.
    const std::vector<Case> cases = {
        {"C:\\Program Files (x86)\\Steam", "/home/u/.cxoffice/Steam",
         "/home/u/.cxoffice/Steam/drive_c/Program Files (x86)/Steam"},
        {"C:\\..\\..\\etc", "/home/u/.cxoffice/Steam", "/home/u/.cxoffice/Steam/drive_c/etc"},
        {"Steam\\steamapps", "/home/u/.cxoffice/Steam", std::nullopt},
        {"", "/home/u/.cxoffice/Steam", std::nullopt},
        {"C:\\Games\\Caf\xE9", "/home/u/.cxoffice/Steam", std::nullopt},
        {"C:\\Games", "/home/u/.cxoffice/St\xFF", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bridge::translateWinePath(c.windows, c.bottle), c.host) << ::testing::PrintToString(c.windows);
    }
}

}  // namespace
}  // namespace tolvane::app
