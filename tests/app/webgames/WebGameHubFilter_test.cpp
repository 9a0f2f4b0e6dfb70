/*
 * Runs the hub's filter over the catalogue joined with two user entries and compares the resulting
 * IDs, order included. One filter yields two lists, the portal section and the games grid, and
 * they do not follow the same rules: the control type narrows the grid only. The set of saved IDs
 * is passed in with each call, so the filter itself holds just the search text and the three
 * choices.
 */
#include "app/webgames/WebGameHubFilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/webgames/WebGameCatalog.h"
#include "tests/app/webgames/EntryIDs.h"

namespace tolvane::app::webgames {
namespace {

using testing::ids;

// Gamepad support is the opposite of isPortal, so custom-GAME passes a gamepad filter and
// custom-PORTAL does not. Both entries need no files of their own and are not multiplayer, which
// keeps them out of those two collections.
WebGameEntry userEntry(std::string id, WebGameGenre genre, bool isPortal) {
    return {std::move(id),
            "My Site",
            "https://example.org/",
            genre,
            "Custom URL",
            false,
            isPortal,
            false,
            !isPortal,
            true,
            "globe",
            "1D4ED8",
            "0F172A",
            "Custom bookmarked web game.",
            true};
}

const std::vector<WebGameEntry>& combined() {
    // Built once on first use and shared by reference, so the tests must not depend on changing
    // it.
    static const std::vector<WebGameEntry> all =
        combinedEntries({userEntry("custom-GAME", WebGameGenre::shooters, false),
                         userEntry("custom-PORTAL", WebGameGenre::portals, true)});
    return all;
}

const std::vector<std::string> kPortalIDs = {"portal-lumoria-guide", "portal-lumoriagames-app", "portal-dos-zone",
                                             "portal-internet-archive-dos"};

TEST(WebGameHubFilter, ListsTheUsersEntriesFirst) {
    const WebGameHubFilter everything;
    const auto portals = ids(everything.portals(combined(), {}));
    EXPECT_EQ(portals.front(), "custom-PORTAL");
    EXPECT_EQ(std::vector<std::string>(portals.begin() + 1, portals.end()), kPortalIDs);
    const auto games = ids(everything.games(combined(), {}));
    // Eighteen catalogue games plus custom-GAME make 19. The assertion also stops the test before
    // front, at and back could read a list of the wrong size.
    ASSERT_EQ(games.size(), 19u);
    EXPECT_EQ(games.front(), "custom-GAME");
    EXPECT_EQ(games.at(1), "quake-wasm");
    EXPECT_EQ(games.back(), "2048-classic");
}

// One filter setting with the IDs expected in both lists. The filter is filled by position: search
// text, genre, collection, control type; what a row leaves out keeps its default.
struct FilterCase {
    const char* name;
    WebGameHubFilter filter;
    std::set<std::string> saved;
    std::vector<std::string> portals;
    std::vector<std::string> games;
};

TEST(WebGameHubFilter, AppliesGenreCollectionControlsAndSearch) {
    std::vector<std::string> allPortals = {"custom-PORTAL"};
    allPortals.insert(allPortals.end(), kPortalIDs.begin(), kPortalIDs.end());
    std::vector<std::string> allGames = ids(catalog::games());
    allGames.insert(allGames.begin(), "custom-GAME");
    // Results keep the order of the combined list, not of the saved set, and a saved ID without an
    // entry, such as no-such-entry, is passed over. The portals genre fills the grid with portals
    // too; with Gamepad chosen, custom-PORTAL stays in the section but drops out of the grid.
    // Search text is trimmed and ignores case, so "  rpg \n" finds diablo-web. Text that looks
    // like an address, such as dos.zone/doom, does not filter, but the same words with a space
    // between them are searched and match nothing.
    const std::vector<FilterCase> cases = {
        {"portals genre lists portals among the games", {{}, WebGameGenre::portals}, {}, allPortals, allPortals},
        {"shooters list no portal",
         {{}, WebGameGenre::shooters},
         {},
         {},
         {"custom-GAME", "quake-wasm", "doom-shareware-doszone", "wolfenstein-3d", "duke-nukem-3d", "heretic-1994"}},
        {"empty saved collection", {{}, WebGameGenre::all, WebGameSetupMode::saved}, {}, {}, {}},
        {"saved collection",
         {{}, WebGameGenre::all, WebGameSetupMode::saved},
         {"lichess", "portal-dos-zone", "custom-GAME", "no-such-entry"},
         {"portal-dos-zone"},
         {"custom-GAME", "lichess"}},
        {"play together hides every portal",
         {{}, WebGameGenre::all, WebGameSetupMode::multiplayer},
         {},
         {},
         {"quake-wasm", "polytrack", "wasm4-arcade", "minecraft-classic", "chrono-divide-ra2", "freeciv-web", "lichess",
          "tetrio"}},
        {"bring game files",
         {{}, WebGameGenre::all, WebGameSetupMode::bringGameFiles},
         {},
         {},
         {"gta-vc-wasm", "chrono-divide-ra2"}},
        {"ready to start with a gamepad in strategy",
         {{}, WebGameGenre::strategy, WebGameSetupMode::readyToStart, WebGameControlType::gamepad},
         {},
         {},
         {}},
        {"gamepad racing",
         {{}, WebGameGenre::racing, WebGameSetupMode::all, WebGameControlType::gamepad},
         {},
         {},
         {"slow-roads", "polytrack", "hexgl"}},
        {"controls do not filter the portal section",
         {{}, WebGameGenre::all, WebGameSetupMode::all, WebGameControlType::gamepad},
         {},
         allPortals,
         {"custom-GAME", "quake-wasm", "doom-shareware-doszone", "wolfenstein-3d", "slow-roads", "polytrack", "hexgl",
          "gta-1997", "gta-vc-wasm", "wasm4-arcade", "diablo-web", "tetrio"}},
        {"the games grid filters its portals by controls",
         {{}, WebGameGenre::portals, WebGameSetupMode::all, WebGameControlType::gamepad},
         {},
         allPortals,
         kPortalIDs},
        {"a genre's shown name in any case", {QStringLiteral("  rpg \n")}, {}, {}, {"diablo-web"}},
        {"a word of a badge", {QStringLiteral("DEVILUTIONX")}, {}, {}, {"diablo-web"}},
        {"a word of a description", {QStringLiteral("chess")}, {}, {}, {"lichess"}},
        {"a title word", {QStringLiteral("Wolfenstein")}, {}, {}, {"wolfenstein-3d"}},
        {"ids and addresses are not searched", {QStringLiteral("doszone")}, {}, {}, {}},
        {"an address being typed keeps the lists whole", {QStringLiteral("dos.zone/doom")}, {}, allPortals, allGames},
        {"a dotted text with a space is searched", {QStringLiteral("dos.zone doom")}, {}, {}, {}},
    };
    for (const FilterCase& c : cases) {
        // Both lists come from the same filter and saved set, so a rule that wrongly leaks from
        // one list into the other shows up in the same row.
        EXPECT_EQ(ids(c.filter.portals(combined(), c.saved)), c.portals) << c.name;
        EXPECT_EQ(ids(c.filter.games(combined(), c.saved)), c.games) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::app::webgames
