#include "app/webgames/WebGameHubModel.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QSettings>
#include <QSignalSpy>

namespace tolvane::app::webgames {
namespace {

class WebGameHubModelTest : public ::testing::Test {
protected:
    void TearDown() override { QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).clear(); }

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
    EXPECT_FALSE(hub.showsPortalSection());

    browser.toggleSaved(QStringLiteral("lichess"));
    EXPECT_EQ(column(*hub.games(), WebGameCardList::IdRole), QStringList{QStringLiteral("lichess")});
    EXPECT_TRUE(hub.games()->data(hub.games()->index(0), WebGameCardList::SavedRole).toBool());

    hub.setSelectedCollection(QStringLiteral("All Collections"));
    const auto bookmark =
        browser.addCustomBookmark(QStringLiteral("Mine"), QStringLiteral("https://example.org/"), WebGameGenre::rpg);
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(column(*hub.games(), WebGameCardList::IdRole).front(), QString::fromStdString(bookmark->id));

    hub.setSelectedGenre(QStringLiteral("Portals"));
    EXPECT_FALSE(hub.showsPortalSection());
    EXPECT_EQ(hub.games()->count(), 4);
    hub.setSelectedGenre(QStringLiteral("portals"));
    EXPECT_EQ(hub.selectedGenre(), QStringLiteral("Portals"));

    hub.setSelectedGenre(QStringLiteral("All"));
    hub.setSearchOrURLText(QStringLiteral("  CHESS "));
    EXPECT_EQ(column(*hub.games(), WebGameCardList::IdRole), QStringList{QStringLiteral("lichess")});
    EXPECT_EQ(hub.games()->data(hub.games()->index(0), WebGameCardList::AccentStartRole).value<QColor>(),
              QColor(0x33, 0x41, 0x55));
}

}  // namespace
}  // namespace tolvane::app::webgames
