/*
 * Drives the hub's model the way its page would: text goes in through the setters, and the card
 * lists, headings and flags are read back. The model listens to the browser controller, which owns
 * saved IDs and bookmarks, so a change made there has to reach the lists without a call on the
 * hub. Since the browser writes to the preferences, the fixture restores them after each test. The
 * catalogue counts, 4 portals and 18 games, hold only while no bookmark has been added.
 */
#include "app/webgames/WebGameHubModel.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QSignalSpy>

#include "tests/app/support/OutsideAddresses.h"

namespace tolvane::app::webgames {
namespace {

class WebGameHubModelTest : public ::testing::Test {
protected:
    void TearDown() override { tolvane::testing::restoreTestPreferences(); }

    // Reads one role down the list in row order, so a single comparison checks both which cards
    // are shown and their order.
    static QStringList column(const WebGameCardList& list, int role) {
        QStringList values;
        for (int row = 0; row < list.rowCount(); ++row) values.push_back(list.data(list.index(row), role).toString());
        return values;
    }
};

TEST_F(WebGameHubModelTest, ListsFollowFiltersBookmarksAndSavedEntries) {
    WebGameBrowserController browser;
    WebGameHubModel hub(&browser);
    EXPECT_EQ(hub.portals()->count(), 4);
    EXPECT_EQ(hub.games()->count(), 18);
    EXPECT_TRUE(hub.showsPortalSection());

    hub.setSelectedCollection(QStringLiteral("Saved"));
    EXPECT_EQ(hub.portals()->count(), 0);
    EXPECT_EQ(hub.games()->count(), 0);
    // An empty portal list hides the whole section, not just its cards.
    EXPECT_FALSE(hub.showsPortalSection());

    // Saving happens on the browser after the hub was built, so this passes only if the hub
    // refreshes its lists on the change.
    browser.toggleSaved(QStringLiteral("lichess"));
    EXPECT_EQ(column(*hub.games(), WebGameCardList::IdRole), QStringList{QStringLiteral("lichess")});
    EXPECT_TRUE(hub.games()->data(hub.games()->index(0), WebGameCardList::SavedRole).toBool());

    hub.setSelectedCollection(QStringLiteral("All Collections"));
    const auto bookmark =
        browser.addCustomBookmark(QStringLiteral("Mine"), QStringLiteral("https://example.org/"), WebGameGenre::rpg);
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(column(*hub.games(), WebGameCardList::IdRole).front(), QString::fromStdString(bookmark->id));

    hub.setSelectedGenre(QStringLiteral("Portals"));
    // With the Portals genre chosen, the grid itself shows the 4 portals, so the separate section
    // steps aside and they are not listed twice.
    EXPECT_FALSE(hub.showsPortalSection());
    EXPECT_EQ(hub.games()->count(), 4);
    // Genre texts are matched exactly. Lower-case "portals" names no genre, and the earlier choice
    // stays in place.
    hub.setSelectedGenre(QStringLiteral("portals"));
    EXPECT_EQ(hub.selectedGenre(), QStringLiteral("Portals"));

    hub.setSelectedGenre(QStringLiteral("All"));
    hub.setSearchOrURLText(QStringLiteral("  CHESS "));
    EXPECT_EQ(column(*hub.games(), WebGameCardList::IdRole), QStringList{QStringLiteral("lichess")});
    // The accent role delivers a ready QColor instead of the entry's hex text.
    EXPECT_EQ(hub.games()->data(hub.games()->index(0), WebGameCardList::AccentStartRole).value<QColor>(),
              QColor(0x33, 0x41, 0x55));
}

TEST_F(WebGameHubModelTest, ResetRestoresEveryFilterAndTheHeadingFollowsTheGenre) {
    WebGameBrowserController browser;
    WebGameHubModel hub(&browser);
    EXPECT_EQ(hub.gridHeading(), QStringLiteral("Instant Play & Open-Source Web Ports"));
    hub.setSelectedGenre(QStringLiteral("Racing"));
    hub.setSelectedCollection(QStringLiteral("Bring Game Files"));
    hub.setSelectedControl(QStringLiteral("Gamepad"));
    hub.setSearchOrURLText(QStringLiteral("no such game"));
    EXPECT_EQ(hub.gridHeading(), QStringLiteral("Racing Web Games"));
    EXPECT_EQ(hub.games()->count(), 0);
    // Launching depends on the text alone: words that match no game can still be opened from the
    // field.
    EXPECT_TRUE(hub.canLaunch());

    // The spy starts after the setters above, so it counts the reset only. Four filters change
    // back, yet filtersChanged must fire once.
    QSignalSpy filters(&hub, &WebGameHubModel::filtersChanged);
    hub.resetFilters();
    EXPECT_EQ(filters.count(), 1);
    EXPECT_EQ(hub.selectedGenre(), QStringLiteral("All"));
    EXPECT_EQ(hub.selectedCollection(), QStringLiteral("All Collections"));
    EXPECT_EQ(hub.selectedControl(), QStringLiteral("Any Controls"));
    EXPECT_EQ(hub.searchOrURLText(), QString());
    EXPECT_EQ(hub.games()->count(), 18);
    EXPECT_FALSE(hub.canLaunch());
    hub.setSearchOrURLText(QStringLiteral(" \n\t "));
    EXPECT_FALSE(hub.canLaunch()) << "white space and line breaks open nothing";
}

TEST_F(WebGameHubModelTest, CardsCarryTheirArtKeyAndStatus) {
    WebGameBrowserController browser;
    // The bookmark is added before the hub exists, so the hub must also pick up entries already
    // there when it is built.
    const auto bookmark =
        browser.addCustomBookmark(QStringLiteral("Mine"), QStringLiteral("https://example.org/"), WebGameGenre::rpg);
    ASSERT_TRUE(bookmark);
    WebGameHubModel hub(&browser);
    // Finds the card by ID, because row numbers shift with bookmarks. An ID that is not listed
    // gives an invalid QVariant, which reads as an empty text or false; the text checks are what
    // reveal a missing card.
    const auto role = [&](const QString& id, int wanted) {
        for (int row = 0; row < hub.games()->rowCount(); ++row) {
            const QModelIndex index = hub.games()->index(row);
            if (hub.games()->data(index, WebGameCardList::IdRole).toString() == id)
                return hub.games()->data(index, wanted);
        }
        return QVariant();
    };
    const QString mine = QString::fromStdString(bookmark->id);
    // The art key is in lower case even where the ID is not: custom-AB would give web:custom-ab.
    EXPECT_EQ(role(mine, WebGameCardList::ArtKeyRole).toString(), QStringLiteral("web:") + mine.toLower());
    EXPECT_EQ(role(QStringLiteral("gta-vc-wasm"), WebGameCardList::StatusTextRole).toString(),
              QStringLiteral("Bring Game Files"));
    EXPECT_TRUE(role(QStringLiteral("gta-vc-wasm"), WebGameCardList::StatusWarnsRole).toBool());
    EXPECT_EQ(role(QStringLiteral("lichess"), WebGameCardList::StatusTextRole).toString(),
              QStringLiteral("Ready to Start"));
    EXPECT_FALSE(role(QStringLiteral("lichess"), WebGameCardList::StatusWarnsRole).toBool());
}

}  // namespace
}  // namespace tolvane::app::webgames
