// Edge cases of the text readers that python3-vdf cannot write (names that are not accounts, odd values).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/steam/LibraryFolders.h"
#include "core/steam/LocalConfig.h"
#include "core/steam/SteamAccount.h"
#include "core/steam/SteamManifest.h"
#include "core/steam/WinePath.h"

namespace tolvane::steam {
namespace {

TEST(LoginUsers, NamesFlagsAndNonAccountBlocks) {
    // Five blocks give two accounts. A name of nine digits and one with a letter are not account
    // ids, and the last block has neither an account name nor a persona name.
    const std::string text =
        "\"users\"\n{\n"
        "\t\"123456789\"\n\t{\n\t\t\"AccountName\"\t\"nine\"\n\t}\n"
        "\t\"7656119800000000a\"\n\t{\n\t\t\"AccountName\"\t\"letters\"\n\t}\n"
        "\t\"76561198000000001\"\n\t{\n\t\t\"PersonaName\"\t\"Ana\"\n\t\t\"mostrecent\"\t\"true\"\n"
        "\t\t\"nested\"\n\t\t{\n\t\t\t\"AccountName\"\t\"deep\"\n\t\t}\n\t}\n"
        "\t\"76561198000000002\"\n\t{\n\t\t\"AccountName\"\t\"bo\"\n\t\t\"mostrecent\"\t\"1\"\n"
        "\t\t\"AllowAutoLogin\"\t\"yes\"\n\t}\n"
        "\t\"76561198000000003\"\n\t{\n\t}\n}\n";
    const std::vector<SteamAccount> accounts = parseLoginUsers(text);
    ASSERT_EQ(accounts.size(), 2u);
    // The flag "true" doesn't count as set, and the AccountName in the nested block is not taken
    // as the account's own, so that field stays empty.
    EXPECT_EQ(accounts[0], (SteamAccount{"76561198000000001", "", "Ana", false, false, false}));
    // Without a PersonaName the account name stands in for it. "1" sets the flag, "yes" doesn't.
    EXPECT_EQ(accounts[1], (SteamAccount{"76561198000000002", "bo", "bo", true, false, false}));
    // The second account wins over the first because it carries the most recent flag.
    EXPECT_EQ(activeAccount(text)->steamID64, "76561198000000002");
    EXPECT_FALSE(activeAccount("").has_value());
    EXPECT_FALSE(activeAccount("\"users\"\n{\n}\n").has_value());
}

TEST(LoginUsers, ActiveAccountIsFirstWhenNoneIsMostRecent) {
    // Neither block is flagged, so file order decides. Names of ten digits are long enough to be
    // account ids, unlike the nine digits in the test above.
    const std::string text =
        "\"users\"\n{\n\"1111111111\"\n{\n\"AccountName\" \"a\"\n}\n"
        "\"2222222222\"\n{\n\"AccountName\" \"b\"\n}\n}";
    EXPECT_EQ(activeAccount(text)->steamID64, "1111111111");
}

struct PathCase {
    std::string windows;
    std::string bottle;
    // Absent when the path can't be translated.
    std::optional<std::string> host;
};

TEST(WinePath, TranslationStaysInsideTheBottleExceptThroughDriveMappings) {
    const std::string bottle = "/Users/a/Bottles/Steam";
    // C: leads to drive_c, Z: to the host's root, and other letters to dosdevices under their
    // lower-case name. A ".." at the root of a drive is dropped: C:\Games\..\..\Windows enters
    // Games, leaves it, ignores the second step up and ends in drive_c/Windows. Paths that already
    // start with a slash are host paths and are just cleaned. Surrounding spaces are ignored, and
    // text with neither a drive nor a leading slash gives nothing.
    const std::vector<PathCase> cases{
        {"C:\\Program Files (x86)\\Steam\\", bottle + "/", bottle + "/drive_c/Program Files (x86)/Steam"},
        {"  c:/Games  ", bottle, bottle + "/drive_c/Games"},
        {"Z:\\Users\\a", bottle, "/Users/a"},
        {"Z:", bottle, "/"},
        {"D:", bottle, bottle + "/dosdevices/d:"},
        {"e:\\Lib\\.\\x", bottle, bottle + "/dosdevices/e:/Lib/x"},
        {"C:\\..\\..\\..\\etc\\passwd", bottle, bottle + "/drive_c/etc/passwd"},
        {"C:\\Games\\..\\..\\Windows", bottle, bottle + "/drive_c/Windows"},
        {"D:\\..\\..", bottle, bottle + "/dosdevices/d:"},
        {"/opt/games//lib/../x/", bottle, "/opt/games/x"},
        {"/", bottle, "/"},
        {"relative\\path", bottle, std::nullopt},
        {"   ", bottle, std::nullopt},
        {"C", bottle, std::nullopt},
        // Only a letter before the colon is a drive.
        {"1:\\x", bottle, std::nullopt},
        {":\\x", bottle, std::nullopt},
        {"\xC3\xA9:\\x", bottle, std::nullopt},
        {"_:/x", bottle, std::nullopt},
        {"a:\\x", bottle, bottle + "/dosdevices/a:/x"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(translateWinePath(c.windows, c.bottle), c.host) << c.windows;
}

// Repeated slashes shrink to one and a trailing slash goes, but two empty parts still give the
// root.
TEST(WinePath, JoinClean) {
    EXPECT_EQ(joinClean("", ""), "/");
    EXPECT_EQ(joinClean("/a/", ""), "/a");
    EXPECT_EQ(joinClean("", "/b"), "/b");
    EXPECT_EQ(joinClean("/a//", "//b"), "/a/b");
}

TEST(LibraryFolders, CandidatesDedupAndAppLines) {
    // C++ and the VDF format both escape backslashes, so four of them here stand for one in the
    // path.
    const std::string text =
        "\"libraryfolders\"\n{\n\"0\"\n{\n\"path\"\t\t\"C:\\\\Lib\"\n"
        "\"apps\"\n{\n\"228980\"\t\t\"1234567\"\n}\n}\n"
        "\"1\"\t\"C:\\\\Lib\\\\SteamApps\"\n"
        "\"2\"\t\"12345\"\n\"label\"\t\"D:\\\\Other\"\n"
        "\"path\"\t\"relative\"\n\"path\"\t\"C:\\\\Lib\\\\..\\\\Lib\"\n}\n";
    // The first path gets steamapps appended, while the one under "1" already ends in that name in
    // other letter case and keeps its spelling. The last path cleans up to C:\Lib and is a
    // duplicate. The two results differ just in case and both stay. The numbers under "apps" and
    // "2", the "label" line and the relative path add nothing.
    EXPECT_EQ(parseLibrarySteamappsDirs(text, "/b", LineBreaks::LineFeed),
              (std::vector<std::string>{"/b/drive_c/Lib/steamapps", "/b/drive_c/Lib/SteamApps"}));
}

TEST(LocalConfig, CloudSyncAnswers) {
    // An empty result means no setting was found, which differs from a stored "0". App 30 is
    // answered by a setting in a nested block. App 40 has a comment between its name and the
    // brace, so the block isn't its own. The last CloudEnabled lies outside every app block and
    // answers for none.
    const std::string text =
        "\"s\"\n{\n\"apps\"\n{\n\"10\"\n{\n\"LastPlayed\" \"1\"\n}\n"
        "\"20\"\n{\n\"CloudEnabled\" \"0\"\n}\n\"30\"\n{\n\"sub\"\n{\n\"AutoCloud\" \"1\"\n}\n}\n"
        "\"40\"\n// comment\n{\n\"CloudEnabled\" \"0\"\n}\n}\n\"CloudEnabled\" \"0\"\n}\n";
    EXPECT_EQ(cloudSyncEnabled(text, 10), std::nullopt);
    EXPECT_EQ(cloudSyncEnabled(text, 20), false);
    EXPECT_EQ(cloudSyncEnabled(text, 30), true);
    EXPECT_EQ(cloudSyncEnabled(text, 40), std::nullopt);
    EXPECT_EQ(cloudSyncEnabled(text, 99), std::nullopt);
}

// Odd nesting: app blocks inside app blocks, a name that survives a closing brace, an app named again inside its
// own block, braces closed below the top, names that are not the id's own decimal form, a block left open.
struct CloudCase {
    const char* what;
    std::string text;
    // Each app id asked about, with an empty optional where the text gives it no answer.
    std::vector<std::pair<std::uint32_t, std::optional<bool>>> answers;
};

// Shared by the next two tests, so that the lookup of one app and the map of all answers are held
// to the same cases.
std::vector<CloudCase> oddlyNestedCloudCases() {
    // The first setting that reaches an app decides. In the first case the "0" inside block 20
    // also lies within block 10 and answers for both, so the later "1" changes nothing. For 60,
    // the first line has a value and so names no block, the next block has no setting, and the
    // comment cuts off the name of the third. The fourth answers with "1", and the "0" after it
    // comes too late.
    return {
        {"an app block inside another answers for both",
         "\"10\"\n{\n\"20\"\n{\n\"CloudEnabled\" \"0\"\n}\n\"AutoCloud\" \"1\"\n}\n",
         {{10, false}, {20, false}}},
        {"the outer app answered before the inner one opened",
         "\"95\"\n{\n\"CloudEnabled\" \"1\"\n\"90\"\n{\n\"CloudEnabled\" \"0\"\n}\n}\n",
         {{95, true}, {90, false}}},
        {"a name line keeps naming the next block across a closing brace",
         "\"a\"\n{\n\"30\"\n}\n{\n\"cloudenabled\" \"1\"\n}\n",
         {{30, true}}},
        {"an app named inside its own block names nothing",
         "\"40\"\n{\n\"40\"\n{\n}\n}\n\"CloudEnabled\" \"0\"\n\"41\"\n{\n\"41\"\n}\n{\n\"AutoCloud\" \"0\"\n}\n",
         {{40, std::nullopt}, {41, std::nullopt}}},
        {"braces closed below the top are ignored", "}\n}\n\"50\"\n{\n\"cloudenabled\" \"yes\"\n}\n", {{50, true}}},
        {"a block without a setting leaves the app open for a later block of the same name",
         "\"60\" \"x\"\n{\n\"CloudEnabled\" \"0\"\n}\n\"60\"\n{\n\"Other\" \"1\"\n}\n\"60\"\n// note\n{\n"
         "\"CloudEnabled\" \"0\"\n}\n\"60\"\n{\n\"CloudEnabled\" \"1\"\n}\n\"60\"\n{\n\"CloudEnabled\" \"0\"\n}\n",
         {{60, true}}},
        {"a block still open at the end of the text", "\"70\"\n{\n\"other\"\n{\n\"autocloud\" \"0\"\n", {{70, false}}},
        {"names that are not the id's decimal form",
         "\"080\"\n{\n\"CloudEnabled\" \"0\"\n}\n\"+80\"\n{\n\"CloudEnabled\" \"0\"\n}\n\"0\"\n{\n\"CloudEnabled\" "
         "\"0\"\n}\n"
         "\"4294967295\"\n{\n\"CloudEnabled\" \"1\"\n}\n",
         {{80, std::nullopt}, {0, false}, {4294967295u, true}}},
        {"a key without a value is no answer; one with two values is",
         "\"85\"\n{\n\"CloudEnabled\"\n\"CloudEnabled\" \"0\" \"x\"\n}\n",
         {{85, false}}},
        {"a byte order mark, carriage returns and a setting outside every block",
         "\xEF\xBB\xBF\"AutoCloud\" \"0\"\r\n\"86\"\r\n{\r\n\"AutoCloud\" \"1\"\r\n}\r\n",
         {{86, true}}},
    };
}

TEST(LocalConfig, CloudSyncAnswersThroughOddNesting) {
    for (const CloudCase& c : oddlyNestedCloudCases()) {
        for (const auto& [appID, answer] : c.answers) EXPECT_EQ(cloudSyncEnabled(c.text, appID), answer) << c.what;
    }
}

TEST(LocalConfig, CloudSyncSettingsHoldEveryAppsAnswerAtOnce) {
    for (const CloudCase& c : oddlyNestedCloudCases()) {
        std::map<std::uint32_t, bool> expected;
        for (const auto& [appID, answer] : c.answers) {
            // Apps without an answer must be missing from the map, not stored as false. Comparing
            // whole maps also catches ids that shouldn't be there: the case with 40 and 41 expects
            // an empty map.
            if (answer) expected.emplace(appID, *answer);
        }
        EXPECT_EQ(cloudSyncSettings(c.text), expected) << c.what;
    }
}

TEST(LocalConfig, PlaytimeRules) {
    // App 1 has neither playtime nor a last played time and is dropped. Id 0 and the name "x4" are
    // no app ids, and a comment separates the name 5 from its block. App 6 counts although the
    // text ends inside its block.
    const std::string text =
        "\"s\"\n{\n\"apps\"\n{\n"
        "\"1\"\n{\n\"Playtime\" \"0\"\n\"LastPlayed\" \"0\"\n}\n"
        "\"2\"\n{\n\"Playtime\" \"-4\"\n\"LastPlayed\" \"100\"\n}\n"
        "\"3\"\n{\n\"Playtime\" \"10\"\n\"Playtime\" \"7\"\n\"cloud\"\n{\n\"Playtime\" \"999\"\n}\n}\n"
        "\"0\"\n{\n\"Playtime\" \"5\"\n}\n\"x4\"\n{\n\"Playtime\" \"5\"\n}\n"
        "\"5\"\n// note\n{\n\"Playtime\" \"5\"\n}\n}\n"
        "\"apps\"\n{\n\"3\"\n{\n\"Playtime\" \"10\"\n\"LastPlayed\" \"5\"\n}\n"
        "\"6\"\n{\n\"Playtime\" \"12\"\n";
    const auto records = parsePlaytimeRecords(text);
    ASSERT_EQ(records.size(), 3u);
    // The negative playtime becomes 0, and the record stays because of its last played time.
    EXPECT_EQ(records.at(2), (SteamPlaytimeRecord{2, 0, 0, 100.0}));
    // The 10 stands against the later 7, and the 999 in the nested block is ignored. The second
    // "apps" block repeats app 3 with the same playtime, and its LastPlayed isn't merged in.
    EXPECT_EQ(records.at(3), (SteamPlaytimeRecord{3, 10, 0, std::nullopt}));
    EXPECT_EQ(records.at(6), (SteamPlaytimeRecord{6, 12, 0, std::nullopt}));
    // The negative level is passed over and the search goes on to the next line, whose key matches
    // in any letter case.
    EXPECT_EQ(parsePlayerLevel("\"PlayerLevel\" \"-3\"\n\"playerlevel\" \"12\""), 12);
    EXPECT_EQ(parsePlayerLevel("\"PlayerLevel\" \"abc\""), std::nullopt);
}

TEST(LocalConfig, FormatMinutes) {
    // Negative minutes show as 0, and hours start at 60. The singular belongs to exactly 60
    // minutes: 61 also rounds to 1.0 but reads "hrs". 3125 / 60 is 52.08, shown as 52.1.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {-5, "0 min"},   {0, "0 min"},    {1, "1 min"},        {59, "59 min"},    {60, "1.0 hr"},
        {61, "1.0 hrs"}, {90, "1.5 hrs"}, {6000, "100.0 hrs"}, {3125, "52.1 hrs"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(formatMinutes(minutes), text) << minutes;
}

TEST(Manifest, ValueOfAndInstallStates) {
    const std::string text = "\"AppState\"\r\n{\r\n\"appid\" \"+7\"\r\n\"Name\" \"first\"\r\n\"name\" \"second\"\r\n}";
    // Keys match in any letter case, and the first of two matching lines wins.
    EXPECT_EQ(manifestValue(text, "NAME"), "first");
    // A leading plus sign is accepted in the id.
    EXPECT_EQ(parseSteamManifest(text)->appID, 7u);
    EXPECT_EQ(parseSteamManifest("\"appid\" \"abc\"\n\"name\" \"x\""), std::nullopt);
    // 4294967296 is one more than 32 bits can hold, so the whole manifest is refused, not given a
    // wrapped id.
    EXPECT_EQ(parseSteamManifest("\"appid\" \"4294967296\"\n\"name\" \"x\""), std::nullopt);
    // The flags are bits, and some outrank others: 4 alone is Installed, 6 is 4 + 2 and becomes
    // UpdateRequired, and 0x100 or 0x400 beside the 4 means Downloading. The 8 in 12 changes
    // nothing.
    const std::vector<std::pair<std::uint64_t, InstallState>> states{
        {4, InstallState::Installed},       {6, InstallState::UpdateRequired}, {0x404, InstallState::Downloading},
        {0x104, InstallState::Downloading}, {12, InstallState::Installed},     {0, InstallState::Unknown},
        {1, InstallState::Unknown}};
    for (const auto& [flags, state] : states) {
        SteamManifest manifest;
        manifest.stateFlags = flags;
        EXPECT_EQ(manifest.installState(), state) << flags;
    }
    EXPECT_EQ(installStateFromRaw("updateRequired"), InstallState::UpdateRequired);
    // Raw names must match exactly, including letter case.
    EXPECT_EQ(installStateFromRaw("Installed"), std::nullopt);
}

// Any program in the bottle can write a manifest: a name or folder longer than a page shows keeps its first
// characters, whole ones, and the rest is left out.
TEST(Manifest, LongNamesAndFoldersKeepWhatAPageShows) {
    // One character of three bytes, so a limit counted in bytes would give a different length or
    // split a character.
    const std::string euro = "\xE2\x82\xAC";
    std::string longName;
    for (std::size_t i = 0; i < 100'000; ++i) longName += euro;
    // One character over the limit, the smallest excess that must be cut.
    const std::string folder(kLongestManifestText + 1, 'd');
    const auto manifest =
        parseSteamManifest("\"appid\" \"7\"\n\"name\" \"" + longName + "\"\n\"installdir\" \"" + folder + "\"\n");
    ASSERT_TRUE(manifest);
    // The limit counts characters, so the kept part is three times as many bytes.
    EXPECT_EQ(manifest->name, longName.substr(0, kLongestManifestText * euro.size()));
    EXPECT_EQ(manifest->installDir, folder.substr(0, kLongestManifestText));
    // Exactly at the limit, where nothing may be cut.
    const std::string shortName(kLongestManifestText, 'n');
    EXPECT_EQ(parseSteamManifest("\"appid\" \"7\"\n\"name\" \"" + shortName + "\"")->name, shortName);
}

}  // namespace
}  // namespace tolvane::steam
