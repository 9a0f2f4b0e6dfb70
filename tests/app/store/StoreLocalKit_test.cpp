// The store's work on one imported game's asset kit: rebuilding it, and adding the game to the bottle's Steam.
#include <gtest/gtest.h>

#include <QTest>

#include "app/kit/LocalGameBundleBuilder.h"
#include "app/store/TolvaneStore.h"
#include "core/steam/ShortcutAppID.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/store/RecordedLaunches.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

class StoreLocalKitTest : public testing::RecordedLaunches {
protected:
    void SetUp() override {
        bottle = bottles.addSteamBottle("Games");
        testing::BottleTree::choose("Games");
    }

    // A Windows game inside the bottle's drive C, listed without a kit record.
    TolvaneStore& storeWithGame() {
        TolvaneStore& s = make();
        game.title = "Road Racer";
        game.kind = importer::ImportedGameKind::windowsGame;
        game.sourceExtension = "exe";
        game.targetPath = bottles.write("Games/drive_c/Games/Racer/racer.exe", testing::pe32()).string();
        s.setImportedGames({game});
        return s;
    }
    QString id() const { return QString::fromStdString(game.id.text()); }
    fs::path userdata() const { return bottle / "drive_c/Program Files (x86)/Steam/userdata"; }
    std::optional<tolvane::kit::LocalGameMetadata> record() const { return kit::kitRecord(store->importedGames()[0]); }
    void waitForBanner() { QTRY_VERIFY_WITH_TIMEOUT(!store->bannerNotice().isEmpty(), 20000); }

    testing::BottleTree bottles;
    fs::path bottle;
    importer::ImportedGame game;
};

TEST_F(StoreLocalKitTest, RebuildingAKitShowsItsProgressThenABannerAndALogLine) {
    TolvaneStore& s = storeWithGame();
    s.rebuildLocalGameBundle(id());
    EXPECT_EQ(s.importStatusMessage(), QStringLiteral("Extracting icons, images & info from Road Racer\u2026"));
    waitForBanner();
    EXPECT_TRUE(s.importStatusMessage().isEmpty());
    const std::optional<tolvane::kit::LocalGameMetadata> metadata = record();
    ASSERT_TRUE(metadata);
    EXPECT_TRUE(fs::is_regular_file(metadata->assetsDirectoryPath + "/info.json"));
    EXPECT_TRUE(s.bannerNotice().startsWith(
        QStringLiteral("Generated icons, Hero, Box Art & info for \u201CRoad Racer\u201D (")))
        << s.bannerNotice().toStdString();
    EXPECT_TRUE(s.bannerNotice().endsWith(QStringLiteral(").")));
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Built local game asset pack for Road Racer: ") +
                                             QString::fromStdString(metadata->artSourceNote.value_or("ok")) +
                                             QLatin1Char('.')))
        << s.appModel()->log().toStdString();
}

TEST_F(StoreLocalKitTest, AnUnknownIdStartsNoWork) {
    TolvaneStore& s = storeWithGame();
    s.rebuildLocalGameBundle(QStringLiteral("00000000-0000-0000-0000-000000000000"));
    s.syncLocalGameToSteam(QStringLiteral("not-an-id"));
    EXPECT_TRUE(s.importStatusMessage().isEmpty());
    QTest::qWait(50);
    EXPECT_TRUE(s.bannerNotice().isEmpty());
    EXPECT_FALSE(s.importedGames()[0].metadata);
}

// A game without a kit gets one first; the shortcut's id is kept in its record.
TEST_F(StoreLocalKitTest, SyncingToSteamBuildsTheKitAndKeepsTheShortcutID) {
    fs::create_directories(userdata() / "12345678/config");
    TolvaneStore& s = storeWithGame();
    s.syncLocalGameToSteam(id());
    EXPECT_EQ(s.importStatusMessage(), QStringLiteral("Building artwork & syncing Road Racer to Steam\u2026"));
    waitForBanner();
    EXPECT_TRUE(s.importStatusMessage().isEmpty());
    const std::optional<tolvane::kit::LocalGameMetadata> metadata = record();
    ASSERT_TRUE(metadata);
    ASSERT_TRUE(metadata->steamShortcutAppID);
    EXPECT_EQ(*metadata->steamShortcutAppID, steam::shortcutAppID("\"C:\\Games\\Racer\\racer.exe\"", "Road Racer"));
    EXPECT_TRUE(fs::is_regular_file(userdata() / "12345678/config/shortcuts.vdf"));
    const QString banner = s.bannerNotice();
    EXPECT_TRUE(banner.startsWith(QStringLiteral("Synced \u201CRoad Racer\u201D to Steam (")) &&
                banner.endsWith(QStringLiteral(" artwork files, icon & Notes).")))
        << banner.toStdString();
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Synced Road Racer (AppID ") +
                                             QString::number(*metadata->steamShortcutAppID) +
                                             QStringLiteral(") to Steam userdata/12345678.")))
        << s.appModel()->log().toStdString();
}

TEST_F(StoreLocalKitTest, ASyncWithoutASteamAccountSaysSoAndKeepsTheNewKit) {
    TolvaneStore& s = storeWithGame();
    s.syncLocalGameToSteam(id());
    waitForBanner();
    EXPECT_EQ(s.bannerNotice(),
              QStringLiteral("Could not locate a CrossOver Steam profile to sync \u201CRoad Racer\u201D."));
    EXPECT_TRUE(s.importStatusMessage().isEmpty());
    const std::optional<tolvane::kit::LocalGameMetadata> metadata = record();
    ASSERT_TRUE(metadata);
    EXPECT_FALSE(metadata->steamShortcutAppID);
    EXPECT_FALSE(s.appModel()->log().contains(QStringLiteral("Synced Road Racer")));
}

}  // namespace
}  // namespace tolvane::app
