/*
 * Pins the built-in catalogue of portals and games: ids and their order, totals by genre and flag,
 * and the form of addresses and accent colours. The expected values are written out here, so
 * adding, moving or reclassifying an entry means changing these tests as well.
 */
#include "app/webgames/WebGameCatalog.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrl>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/webgames/AccentColour.h"
#include "tests/app/webgames/EntryIDs.h"

namespace tolvane::app::webgames {
namespace {

using testing::ids;

// Keeps the order of the entries, so the lists compared with its result must be in catalogue order
// too.
template <typename Keep>
std::vector<std::string> idsWhere(const std::vector<WebGameEntry>& entries, Keep keep) {
    std::vector<std::string> result;
    for (const WebGameEntry& entry : entries) {
        if (keep(entry)) result.push_back(entry.id);
    }
    return result;
}

TEST(WebGameCatalog, HoldsFourPortalsAndEighteenGamesInOrder) {
    EXPECT_EQ(ids(catalog::portals()), (std::vector<std::string>{"portal-lumoria-guide", "portal-lumoriagames-app",
                                                                 "portal-dos-zone", "portal-internet-archive-dos"}));
    EXPECT_EQ(ids(catalog::games()),
              (std::vector<std::string>{"quake-wasm", "doom-shareware-doszone", "wolfenstein-3d", "duke-nukem-3d",
                                        "heretic-1994", "slow-roads", "polytrack", "hexgl", "gta-1997", "gta-vc-wasm",
                                        "wasm4-arcade", "minecraft-classic", "diablo-web", "chrono-divide-ra2",
                                        "freeciv-web", "lichess", "tetrio", "2048-classic"}));
    // One set for both lists, so an id shared by a portal and a game is also caught. Four portals
    // and eighteen games give the 22 below.
    std::set<std::string> distinct;
    for (const auto* list : {&catalog::portals(), &catalog::games()}) {
        for (const WebGameEntry& entry : *list) EXPECT_TRUE(distinct.insert(entry.id).second) << entry.id;
    }
    EXPECT_EQ(distinct.size(), 22u);
}

TEST(WebGameCatalog, TotalsByGenreAndFlag) {
    for (const WebGameEntry& portal : catalog::portals()) {
        EXPECT_EQ(portal.genre, WebGameGenre::portals) << portal.id;
        EXPECT_TRUE(portal.isPortal) << portal.id;
        EXPECT_FALSE(portal.requiresOwnFiles) << portal.id;
    }
    // A genre gets a key only once a game has it. The maps must match exactly, so a game in a
    // genre not listed below fails the test, and the listed counts add up to all 18 games.
    std::map<WebGameGenre, int> byGenre;
    for (const WebGameEntry& game : catalog::games()) {
        EXPECT_FALSE(game.isPortal) << game.id;
        ++byGenre[game.genre];
    }
    EXPECT_EQ(byGenre, (std::map<WebGameGenre, int>{{WebGameGenre::shooters, 5},
                                                    {WebGameGenre::racing, 3},
                                                    {WebGameGenre::action, 3},
                                                    {WebGameGenre::sandbox, 1},
                                                    {WebGameGenre::rpg, 1},
                                                    {WebGameGenre::strategy, 3},
                                                    {WebGameGenre::puzzles, 2}}));
    const auto games = catalog::games();
    EXPECT_EQ(idsWhere(games, [](const WebGameEntry& e) { return !e.supportsGamepad; }),
              (std::vector<std::string>{"duke-nukem-3d", "heretic-1994", "minecraft-classic", "chrono-divide-ra2",
                                        "freeciv-web", "lichess", "2048-classic"}));
    EXPECT_EQ(idsWhere(games, [](const WebGameEntry& e) { return e.requiresOwnFiles; }),
              (std::vector<std::string>{"gta-vc-wasm", "chrono-divide-ra2"}));
    // Only the totals are pinned here, so one entry may gain the flag while another loses it
    // without a failure.
    EXPECT_EQ(idsWhere(games, [](const WebGameEntry& e) { return e.isMultiplayer; }).size(), 8u);
    EXPECT_EQ(idsWhere(catalog::portals(), [](const WebGameEntry& e) { return e.isMultiplayer; }).size(), 3u);
    EXPECT_EQ(idsWhere(games, [](const WebGameEntry& e) { return e.supportsKeyboardMouse; }).size(), 18u);
}

TEST(WebGameCatalog, EveryEntryOpensASecurePageAndHasSixDigitAccents) {
    // Lower-case digits and a leading # are refused; the colours are stored as bare upper-case
    // text.
    const QRegularExpression sixDigits(QStringLiteral("^[0-9A-F]{6}$"));
    for (const auto* list : {&catalog::portals(), &catalog::games()}) {
        for (const WebGameEntry& entry : *list) {
            // Strict mode makes a malformed address invalid, where Qt's default tolerant mode
            // would try to repair it.
            const QUrl url(QString::fromStdString(entry.urlString), QUrl::StrictMode);
            EXPECT_TRUE(url.isValid()) << entry.id;
            EXPECT_EQ(url.scheme(), QStringLiteral("https")) << entry.id;
            EXPECT_FALSE(url.host().isEmpty()) << entry.id;
            for (const std::string& accent : {entry.accentHexStart, entry.accentHexEnd}) {
                const QString text = QString::fromStdString(accent);
                EXPECT_TRUE(sixDigits.match(text).hasMatch()) << entry.id << " " << accent;
                // The text must survive the round trip through a colour. QColor names it as # and
                // lower-case digits, so the # is cut off and the rest raised before comparing.
                EXPECT_EQ(accentColour(text).name(QColor::HexRgb).mid(1).toUpper(), text) << entry.id;
            }
            EXPECT_FALSE(entry.isUserAdded) << entry.id;
            EXPECT_FALSE(entry.title.empty() || entry.symbol.empty() || entry.description.empty()) << entry.id;
        }
    }
}

}  // namespace
}  // namespace tolvane::app::webgames
