/*
 * Checks how the records of several game stores become ExternalStoreGame values, first by handing
 * JSON text to the Epic, Heroic and GOG parsers, then by running discoverInstalledGames over a
 * temporary home directory. The parser tests settle titles, ids, paths and launch links for one
 * store at a time. The discovery tests write a file tree, derive the locations from it with
 * forHome, and check the merged list, including its order and which duplicates survive. The last
 * test covers the JSON form of a game itself.
 */
#include <gtest/gtest.h>

#include "core/json/JsonReader.h"
#include "core/model/JsonDecoding.h"
#include "core/stores/ExternalStoreManifests.h"
#include "tests/support/TempDir.h"

namespace tolvane::stores {
namespace {

using testing::TempDir;

TEST(ExternalStoreManifests, EpicItem) {
    // The title is trimmed, and the slash ending the folder and the one starting the executable
    // are joined into a single separator.
    const auto game = parseEpicItemJSON(
        R"({"DisplayName":"  Alan Wake 2 ","InstallLocation":"C:/Games/AW2/","LaunchExecutable":"/AlanWake2.exe","AppName":"Dill"})",
        std::nullopt);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->title, "Alan Wake 2");
    EXPECT_EQ(game->executablePath, "C:/Games/AW2/AlanWake2.exe");
    EXPECT_EQ(game->id, "epic:Dill");
    EXPECT_EQ(game->launchURI, "com.epicgames.launcher://apps/Dill?action=launch&silent=true");

    // Without an AppName the id falls back to the lower-cased title and there is no launch link. A
    // blank bottle name adds no part to the id, yet bottleName keeps it unchanged, while " Steam "
    // is trimmed for the id.
    const auto plain = parseEpicItemJSON(R"({"DisplayName":"Hades","InstallLocation":"/g"})", "  ");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->id, "epic:hades");
    EXPECT_EQ(plain->bottleName, "  ");
    EXPECT_FALSE(plain->launchURI);
    EXPECT_EQ(parseEpicItemJSON(R"({"DisplayName":"Hades","InstallLocation":"/g"})", " Steam ")->id,
              "epic:Steam:hades");

    EXPECT_FALSE(parseEpicItemJSON(R"({"DisplayName":"Hades","InstallLocation":"  "})", std::nullopt));
    EXPECT_FALSE(parseEpicItemJSON(R"({"DisplayName":7,"InstallLocation":"/g"})", std::nullopt));
    // AppName may be absent, as above, but one of the wrong type rejects the whole item.
    EXPECT_FALSE(parseEpicItemJSON(R"({"DisplayName":"A","InstallLocation":"/g","AppName":true})", std::nullopt));
}

TEST(ExternalStoreManifests, EpicAppNameIsOneEscapedSegment) {
    const auto game =
        parseEpicItemJSON(R"({"DisplayName":"X","InstallLocation":"/g","AppName":"a?b&c#d/e f"})", std::nullopt);
    ASSERT_TRUE(game);
    // Escaping applies to the link only, where a raw ? or & would end the app name and start or
    // split the query. The id keeps the name as it was written.
    EXPECT_EQ(game->launchURI, "com.epicgames.launcher://apps/a%3Fb%26c%23d%2Fe%20f?action=launch&silent=true");
    EXPECT_EQ(game->id, "epic:a?b&c#d/e f");
}

TEST(ExternalStoreManifests, ExecutablesOutsideTheGameFolderAreDropped) {
    const auto climbing = parseEpicItemJSON(
        R"({"DisplayName":"X","InstallLocation":"/g/X","LaunchExecutable":"../../bin/sh","AppName":"X"})",
        std::nullopt);
    ASSERT_TRUE(climbing);
    // Only the executable is dropped. The game stays in the list and can still be started through
    // its launch link.
    EXPECT_FALSE(climbing->executablePath);
    EXPECT_TRUE(climbing->launchURI);

    // Covers an absolute path inside the folder, an absolute one outside it, a relative one that
    // climbs out and a relative one that stays in. The two relative paths use backslashes, which
    // count as separators: bin\back.exe becomes /g/Back/bin/back.exe.
    const auto heroic = parseHeroicInstalledJSON(
        R"({"installed":[
            {"title":"Inside","install_path":"/g/Inside","executable":"/g/Inside/bin/inside.exe","appName":"a"},
            {"title":"Outside","install_path":"/g/Out","executable":"/usr/bin/xterm","appName":"b"},
            {"title":"Climb","install_path":"/g/Climb","executable":"..\\..\\x.exe","appName":"c"},
            {"title":"Back","install_path":"/g/Back","executable":"bin\\back.exe"}]})",
        ExternalStoreKind::heroic);
    ASSERT_EQ(heroic.size(), 4u);
    // The result is sorted by title, not in input order: Back, Climb, Inside, Outside. Back has no
    // appName, so its id comes from the lower-cased title.
    EXPECT_EQ(heroic[0].title, "Back");
    EXPECT_EQ(heroic[0].executablePath, "/g/Back/bin/back.exe");
    EXPECT_EQ(heroic[0].id, "heroic:back");
    EXPECT_FALSE(heroic[1].executablePath);  // Climb
    EXPECT_EQ(heroic[2].executablePath, "/g/Inside/bin/inside.exe");
    EXPECT_FALSE(heroic[3].executablePath);  // Outside
}

TEST(ExternalStoreManifests, HeroicShapes) {
    // This shape is an object with one member per game instead of an installed array. The member
    // "n" is no object and is skipped. The order ignores case: by bytes, "Zeta" would come before
    // "alpha".
    const auto keyed = parseHeroicInstalledJSON(
        R"({"zeta":{"title":"Zeta","install_path":"/z"},"alpha":{"title":"alpha","install_path":"/a","app_name":"Al"},"n":3})",
        ExternalStoreKind::heroic);
    ASSERT_EQ(keyed.size(), 2u);
    EXPECT_EQ(keyed[0].id, "heroic:Al");
    EXPECT_EQ(keyed[1].id, "heroic:zeta");
    // In the array shape, one entry that is not an object empties the whole result, unlike the
    // keyed shape above.
    EXPECT_TRUE(
        parseHeroicInstalledJSON(R"({"installed":[{"title":"A","install_path":"/a"},3]})", ExternalStoreKind::heroic)
            .empty());
    EXPECT_TRUE(parseHeroicInstalledJSON("not json", ExternalStoreKind::heroic).empty());
}

TEST(ExternalStoreManifests, GogInfo) {
    // The task marked isPrimary wins although another FileTask comes first, and a numeric gameId
    // is turned into text for the id.
    const auto game = parseGOGInfoJSON(
        R"({"name":"Witcher","gameId":1207664663,"playTasks":[{"type":"FileTask","path":"other.exe"},{"isPrimary":true,"type":"FileTask","path":"bin\\witcher.exe"}]})",
        "/b/drive_c/GOG Games/Witcher", "Games");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->id, "gog:Games:1207664663");
    EXPECT_EQ(game->executablePath, "/b/drive_c/GOG Games/Witcher/bin/witcher.exe");
    EXPECT_FALSE(parseGOGInfoJSON(R"({"gameId":"1"})", "/x", std::nullopt));
}

TEST(ExternalStoreManifests, FixtureHomeGivesOneSortedList) {
    // The home holds two pairs of equal titles, one game installed in two bottles, a manifest
    // whose extension is in capitals, and a bottle without drive_c.
    TempDir home;
    home.write(".config/heroic/legendaryConfig/legendary/installed.json",
               R"({"Fn":{"title":"Fortnite","install_path":"/g/fn"},"Hd":{"title":"hades","install_path":"/g/hd"}})");
    home.write(".config/heroic/gog_store/installed.json",
               R"({"installed":[{"title":"Fortnite","install_path":"/g/other","appName":"gogfn"}]})");
    home.write(".cxoffice/Beta/drive_c/Program Files (x86)/World of Warcraft/_retail_/Wow.exe", "MZ");
    home.write(".cxoffice/Alpha/drive_c/Program Files (x86)/World of Warcraft/_retail_/Wow.exe", "MZ");
    home.write(".cxoffice/Alpha/drive_c/ProgramData/Epic/EpicGamesLauncher/Data/Manifests/B.item",
               R"({"DisplayName":"Control","InstallLocation":"C:/Epic/Control","AppName":"Calluna"})");
    home.write(".cxoffice/Alpha/drive_c/ProgramData/Epic/EpicGamesLauncher/Data/Manifests/A.ITEM",
               R"({"DisplayName":"control","InstallLocation":"C:/Epic/Control2"})");
    home.write(".cxoffice/Alpha/drive_c/GOG Games/Witcher/goggame-1.info", R"({"name":"The Witcher","gameId":"1"})");
    home.write(".cxoffice/NoDrive/GOG Games/Witcher/goggame-1.info", R"({"name":"Lost","gameId":"2"})");

    const std::vector<ExternalStoreGame> games = discoverInstalledGames(ExternalStoreLocations::forHome(home.path()));
    std::vector<std::string> ids;
    for (const ExternalStoreGame& game : games) ids.push_back(game.id);
    // In title order, ignoring case: control, Fortnite, hades, The Witcher, then World of Warcraft
    // twice. Of the two Control manifests the one in A.ITEM survives, and of the two Fortnite
    // entries the legendary one. World of Warcraft stays twice because its copies are in different
    // bottles. NoDrive adds nothing, since its GOG folder is not under drive_c.
    EXPECT_EQ(ids, (std::vector<std::string>{"epic:Alpha:control", "heroic:Fn", "heroic:Hd", "gog:Alpha:1",
                                             "battlenet:Alpha:world of warcraft", "battlenet:Beta:world of warcraft"}));
}

struct BottleSpellingCase {
    const char* name;
    const char* file;
    const char* contents;
    const char* id;
    // Compared for Battle.net and GOG games only, so the Epic case leaves it empty.
    const char* found;  // the path found, relative to the bottle's drive_c
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const BottleSpellingCase& c, std::ostream* os) { *os << c.name; }

class BottleSpelling : public ::testing::TestWithParam<BottleSpellingCase> {};

// Windows programs write their folders in any case; the host file system keeps that spelling.
TEST_P(BottleSpelling, FindsTheStoresWhateverTheCaseOfTheirFolders) {
    TempDir home;
    home.write(std::string(".cxoffice/B/drive_c/") + GetParam().file, GetParam().contents);
    const std::vector<ExternalStoreGame> games = discoverInstalledGames(ExternalStoreLocations::forHome(home.path()));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].id, GetParam().id);
    const std::string driveC = (home.path() / ".cxoffice/B/drive_c/").string();
    // What was found differs by store: the executable for Battle.net, the game folder for GOG.
    // Both must carry the spelling used on disk, since on a case-sensitive file system another
    // spelling would not open.
    if (games[0].store == ExternalStoreKind::battlenet) {
        EXPECT_EQ(*games[0].executablePath, driveC + GetParam().found);
    } else if (games[0].store == ExternalStoreKind::gog) {
        EXPECT_EQ(games[0].installPath, driveC + GetParam().found);
    }
}

// The lambda makes each case name part of the test name, so names must be unique and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BottleSpelling,
    ::testing::Values(
        BottleSpellingCase{"BattleNetRetailFolder", "Program Files (x86)/World of Warcraft/_Retail_/Wow.exe", "MZ",
                           "battlenet:B:world of warcraft", "Program Files (x86)/World of Warcraft/_Retail_/Wow.exe"},
        BottleSpellingCase{"BattleNetProgramFiles", "program files (x86)/Diablo IV/diablo iv.exe", "MZ",
                           "battlenet:B:diablo iv", "program files (x86)/Diablo IV/diablo iv.exe"},
        BottleSpellingCase{"GogGamesLowerCase", "gog games/Witcher/goggame-1.info",
                           R"({"name":"The Witcher","gameId":"1"})", "gog:B:1", "gog games/Witcher"},
        BottleSpellingCase{"GogGalaxyGames", "Program Files (x86)/GOG GALAXY/games/Witcher/goggame-1.info",
                           R"({"name":"The Witcher","gameId":"1"})", "gog:B:1",
                           "Program Files (x86)/GOG GALAXY/games/Witcher"},
        BottleSpellingCase{"EpicManifests", "programdata/epic/EpicGamesLauncher/data/manifests/A.item",
                           R"({"DisplayName":"Control","InstallLocation":"C:/Epic/Control","AppName":"Calluna"})",
                           "epic:B:Calluna", ""}),
    [](const auto& info) { return info.param.name; });

TEST(ExternalStoreManifests, TitlesFoldCaseBeyondAscii) {
    // The title literals are broken after \x89, \x81 and \xA3 so that a following hex digit, such
    // as the C of COLE, is not read as part of the escape.
    TempDir home;
    // "ÉCOLE" and "école" (the second with a combining accent) are one game, the first in title order kept;
    // "Σ" lowers to "σ" in the id.
    home.write(".config/heroic/legendaryConfig/legendary/installed.json",
               "{\"a\":{\"title\":\"\xC3\x89"
               "COLE\",\"install_path\":\"/g/a\",\"appName\":\"a\"},"
               "\"b\":{\"title\":\"e\xCC\x81"
               "cole\",\"install_path\":\"/g/b\",\"appName\":\"b\"}}");
    home.write(".cxoffice/B/drive_c/GOG Games/S/goggame-9.info",
               "{\"name\":\"\xCE\xA3"
               "IGMA\"}");
    const std::vector<ExternalStoreGame> games = discoverInstalledGames(ExternalStoreLocations::forHome(home.path()));
    std::vector<std::string> ids;
    for (const ExternalStoreGame& game : games) ids.push_back(game.id);
    // Entry b is the one kept of the two spellings. The GOG file has no gameId, so its id is built
    // from the lower-cased title, which is where the small sigma shows.
    EXPECT_EQ(ids, (std::vector<std::string>{"heroic:b", "gog:B:\xCF\x83igma"}));
}

TEST(ExternalStoreManifests, GameJson) {
    // The initializer follows the order of the fields: id, store, title, install path, executable
    // path, bottle name, launch link.
    const ExternalStoreGame epic{"epic:Dill", ExternalStoreKind::epic, "Alan Wake 2", "/g", "/g/a.exe",
                                 "Games",     epicLaunchURI("Dill")};
    EXPECT_EQ(ExternalStoreGame::fromJson(epic.toJson()), epic);
    const ExternalStoreGame bare{"gog:1", ExternalStoreKind::gog, "W", "/w", std::nullopt, std::nullopt, std::nullopt};
    // Absent optional fields are left out rather than written as null, and reading the short form
    // back gives an equal game.
    EXPECT_EQ(bare.toJson().to_json_string(), R"({"id":"gog:1","store":"gog","title":"W","installPath":"/w"})");
    EXPECT_EQ(ExternalStoreGame::fromJson(bare.toJson()), bare);
    // Store names are matched with their case, so "Epic" is refused, and installPath is required.
    // Both texts are well-formed JSON, so the exception comes from fromJson and not from the
    // parser.
    for (const char* bad :
         {R"({"id":"a","store":"Epic","title":"t","installPath":"/"})", R"({"id":"a","store":"epic","title":"t"})"}) {
        EXPECT_THROW(ExternalStoreGame::fromJson(*json::try_parse_json(bad)), model::DecodeError) << bad;
    }
    EXPECT_EQ(displayName(ExternalStoreKind::gog), "GOG GALAXY");
}

}  // namespace
}  // namespace tolvane::stores
