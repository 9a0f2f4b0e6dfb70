/*
 * Pins down which game chooseShowcaseGame picks for the detail sheet and where its title comes
 * from. In these cases 1808500 is picked when it has achievements and 1174180 otherwise, whichever
 * of them the library holds. The title is the library's name if the chosen game is there, or else
 * the catalogue's, which goes before the app info's.
 */
#include "app/shots/ShowcaseGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::app::shots {
namespace {

SteamGame steamGame(std::uint32_t appID, const char* name) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    return game;
}

// games is the library in the order it is searched, which matters where an id occurs twice;
// installed tells whether the result should carry a library entry.
struct ShowcaseCase {
    const char* name;
    std::vector<SteamGame> games;
    std::vector<std::uint32_t> withAchievements;
    std::vector<std::pair<std::uint32_t, std::string>> appInfo;
    std::uint32_t appID;
    const char* title;
    bool installed;
};

TEST(ShowcaseGame, TheDetailSheetsGameAndItsTitle) {
    const std::vector<ShowcaseCase> cases = {
        {"achievements for 1808500, the library's name",
         {steamGame(1174180, "Red Dead Redemption 2"), steamGame(1808500, "Arc (Library Name)")},
         {1808500},
         {},
         1808500,
         "Arc (Library Name)",
         true},
        {"no achievements for 1808500: 1174180 from the library",
         {steamGame(1808500, "Arc"), steamGame(1174180, "RDR2 (Library Name)")},
         {1174180},
         {},
         1174180,
         "RDR2 (Library Name)",
         true},
        {"the first library game of the id",
         {steamGame(1174180, "First"), steamGame(1174180, "Second")},
         {},
         {},
         1174180,
         "First",
         true},
        {"not installed: the catalogue's title before the app info's",
         {},
         {},
         {{1174180, "From App Info"}},
         1174180,
         "Red Dead Redemption 2",
         false},
    };
    for (const ShowcaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SteamAchievements achievements;
        // An empty progress is enough: an entry under the id is what counts, not its contents.
        for (const std::uint32_t appID : c.withAchievements) achievements[appID] = steam::SteamAchievementProgress{};
        SteamAppInfo appInfo;
        for (const auto& [appID, name] : c.appInfo) appInfo[appID].name = name;
        const ShowcaseGame chosen = chooseShowcaseGame(c.games, achievements, appInfo);
        EXPECT_EQ(chosen.appID, c.appID);
        EXPECT_EQ(chosen.title, QString::fromUtf8(c.title));
        EXPECT_EQ(chosen.installed.has_value(), c.installed);
        // For an installed game the title and the entry's name are the same text, so one expected
        // string checks both; with the doubled 1174180 it is "First".
        if (c.installed) {
            EXPECT_EQ(chosen.installed->name, QString::fromUtf8(c.title));
        }
    }
}

TEST(ShowcaseGame, TheCatalogueNamesAGameWithAchievementsThatIsNotInstalled) {
    SteamAchievements achievements;
    achievements[1808500] = steam::SteamAchievementProgress{};
    SteamAppInfo appInfo;
    appInfo[1808500].name = "From App Info";
    // The library holds 1174180 alone, so getting 1808500 shows that achievements outweigh being
    // installed.
    const ShowcaseGame chosen =
        chooseShowcaseGame({steamGame(1174180, "Red Dead Redemption 2")}, achievements, appInfo);
    EXPECT_EQ(chosen.appID, 1808500U);
    EXPECT_EQ(chosen.title, QStringLiteral("ARC Raiders"));
    EXPECT_FALSE(chosen.installed);
}

}  // namespace
}  // namespace tolvane::app::shots
