/*
 * Checks the detail sheet of one imported game through the variant maps it hands out. A test fills
 * an ImportedGamesModel, builds a LocalGameDetail over it, selects a game by id and reads facts().
 * A later setGames on the same model, or a vault sync in the profile manager, changes what the
 * next facts() returns, so tests read it again after such a step. Folders to open go to a callback
 * that records the URLs. localProgressCard is also tested alone, on summaries built by hand.
 */
#include "app/kit/LocalGameDetail.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <chrono>
#include <memory>

#include "app/artwork/ArtKeys.h"
#include "app/import/ImportedGamesModel.h"
#include "app/profile/TolvaneProfileManager.h"
#include "core/kit/LocalGameMetadata.h"
#include "tests/app/profile/FakeSecretStore.h"
#include "tests/app/profile/ProfileRecords.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// The sheet over its own list of imported games, with no profile.
class LocalGameDetailTest : public ::testing::Test {
protected:
    // Prepares two games whose target files exist on disk. Neither enters the model here; a test
    // passes the ones it needs to setGames and so decides order and contents itself.
    void SetUp() override {
        game.title = "Mini Kart";
        game.kind = importer::ImportedGameKind::windowsGame;
        game.sourceExtension = "exe";
        game.targetPath = folder.write("Games/Kart/kart.exe", "MZ").string();
        other.title = "Harbor";
        other.kind = importer::ImportedGameKind::macInstaller;
        other.targetPath = folder.write("Games/harbor.pkg", "xar!").string();
    }

    // Saves a small picture under kit and returns its path. QImage::save picks the format from the
    // suffix, so the name needs one Qt can write. A failed save is reported, but the path still
    // comes back.
    QString picture(const char* name) {
        const fs::path file = folder.path() / "kit" / name;
        fs::create_directories(file.parent_path());
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
        return QString::fromStdString(file.string());
    }

    // A kit record with a hero that loads, an icon whose file is gone and a logo that is no picture.
    tolvane::kit::LocalGameMetadata builtKit() {
        tolvane::kit::LocalGameMetadata metadata;
        metadata.developer = "Acme";
        metadata.releaseYear = 2004;
        metadata.graphicsAPI = "DirectX 9";
        metadata.controlsSummary = "Keyboard & Controller";
        metadata.sourceFormatLabel = ".EXE Windows Game";
        metadata.assetsDirectoryPath = (folder.path() / "kit").string();
        metadata.heroPath = picture("hero.png").toStdString();
        metadata.posterPath = picture("poster.png").toStdString();
        metadata.iconPath = (folder.path() / "kit/icon.png").string();
        // This file exists and ends in .png, so a check for existence or suffix would accept it;
        // only decoding its bytes shows that it is no picture.
        metadata.logoPath = folder.write("kit/logo.png", "not a picture").string();
        return metadata;
    }

    QString id(const importer::ImportedGame& g) const { return QString::fromStdString(g.id.text()); }
    // Picks one member out of a list of maps, in order. A map without that member yields an empty
    // string, so a missing key shows as a wrong entry, not as a shorter list.
    static QStringList texts(const QVariantList& list, const char* member) {
        QStringList result;
        for (const QVariant& entry : list) result.push_back(entry.toMap().value(QLatin1String(member)).toString());
        return result;
    }

    tolvane::testing::TempDir folder;
    ImportedGamesModel importedGames;
    // Copies of these go into the model, so a change made here reaches it only with the next
    // setGames call.
    importer::ImportedGame game;
    importer::ImportedGame other;
    std::vector<QUrl> foldersOpened;
};

TEST_F(LocalGameDetailTest, AGameWithoutAKitShowsItsTitleKindPillsAndActions) {
    // The game goes in second, so taking the first entry instead of matching the id would show
    // Harbor and fail.
    importedGames.setGames({other, game});
    LocalGameDetail detail(importedGames, nullptr, [this](const QUrl& url) { foldersOpened.push_back(url); });
    detail.setGameID(id(game).toLower());
    const QVariantMap facts = detail.facts();
    EXPECT_EQ(facts.value("title").toString(), QStringLiteral("Mini Kart"));
    EXPECT_EQ(facts.value("kind").toString(), QStringLiteral("windowsGame"));
    EXPECT_EQ(facts.value("artKey").toString(), artwork::localArtKey(QString::fromStdString(game.targetPath)));
    EXPECT_EQ(facts.value("fallbackSymbol").toString(), QStringLiteral("gamecontroller.fill"));
    EXPECT_FALSE(facts.value("hasMetadata").toBool());
    EXPECT_EQ(facts.value("heroPath").toString(), QString());
    EXPECT_EQ(facts.value("tagLine").toString(), QString());
    // "Kart" in the title brings the split-screen and LAN pills. With no kit to name the controls,
    // Keyboard & Mouse is the fallback.
    EXPECT_EQ(texts(facts.value("pills").toList(), "label"),
              (QStringList{"Single-Player", "Split-Screen / Local", "LAN Multiplayer", "Keyboard & Mouse"}));
    EXPECT_EQ(texts(facts.value("actions").toList(), "action"), (QStringList{"play", "syncToSteam", "rebuild"}));
    EXPECT_TRUE(facts.value("infoRows").toList().isEmpty());
    detail.openAssetsFolder();
    EXPECT_TRUE(foldersOpened.empty()) << "no kit, no folder";
}

TEST_F(LocalGameDetailTest, TheKitsPicturesShowOnlyWhenTheyLoad) {
    game.metadata = builtKit().toJson();
    importedGames.setGames({game});
    LocalGameDetail detail(importedGames, nullptr, [this](const QUrl& url) { foldersOpened.push_back(url); });
    detail.setGameID(id(game));
    const QVariantMap facts = detail.facts();
    EXPECT_TRUE(facts.value("hasMetadata").toBool());
    EXPECT_EQ(facts.value("heroPath").toString(), QString::fromStdString((folder.path() / "kit/hero.png").string()));
    EXPECT_EQ(facts.value("posterPath").toString(),
              QString::fromStdString((folder.path() / "kit/poster.png").string()));
    EXPECT_EQ(facts.value("iconPath").toString(), QString()) << "a file that is gone";
    EXPECT_EQ(facts.value("logoPath").toString(), QString()) << "a file that is no picture";
    EXPECT_EQ(facts.value("tagLine").toString(), QStringLiteral("Acme \u00B7 2004 \u00B7 DirectX 9"));
    // The first three pills are the same as without a kit; mid(3) leaves the ones the kit decides.
    EXPECT_EQ(texts(facts.value("pills").toList(), "label").mid(3), (QStringList{"Controller Ready", "DirectX 9"}));
    EXPECT_EQ(texts(facts.value("actions").toList(), "title").last(), QStringLiteral("Assets Folder"));
    EXPECT_EQ(texts(facts.value("infoRows").toList(), "label").first(), QStringLiteral("Product Name"));
    detail.openAssetsFolder();
    EXPECT_EQ(foldersOpened,
              (std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString((folder.path() / "kit").string()))}));
}

// The sheet follows the list: a record written while it is open shows, and a game that leaves the list ends the
// inspection.
TEST_F(LocalGameDetailTest, FollowsTheListAndEndsWhenTheGameLeavesIt) {
    importedGames.setGames({game, other});
    LocalGameDetail detail(importedGames, nullptr);
    QSignalSpy ended(&detail, &LocalGameDetail::gameIDChanged);
    detail.setGameID(id(game));
    EXPECT_EQ(ended.count(), 1);

    tolvane::kit::LocalGameMetadata metadata = builtKit();
    // Above the signed 32-bit limit of 2147483647, so an id passed through a signed int would
    // print as -294967296.
    metadata.steamShortcutAppID = 4'000'000'000u;
    game.metadata = metadata.toJson();
    importedGames.setGames({game, other});
    const QVariantList rows = detail.facts().value("infoRows").toList();
    EXPECT_TRUE(texts(rows, "value").contains(QStringLiteral("4000000000")));
    EXPECT_EQ(detail.gameID(), id(game));

    importedGames.setGames({other});
    EXPECT_EQ(detail.gameID(), QString());
    EXPECT_TRUE(detail.facts().isEmpty());
    // One signal came from the selection and one from its end; the kit update in between must not
    // add another.
    EXPECT_EQ(ended.count(), 2);

    detail.setGameID(id(game));
    EXPECT_EQ(detail.gameID(), QString()) << "an id the list does not hold inspects nothing";
}

// Unlocks the first entries and leaves the rest locked: summaryOf(1, 2) gives a0 unlocked and a1
// locked. A total of 0 gives an empty list.
ledger::LocalGameProgressSummary summaryOf(int unlocked, int total) {
    ledger::LocalGameProgressSummary summary;
    for (int index = 0; index < total; ++index) {
        ledger::LocalGameAchievement achievement;
        achievement.id = "a" + std::to_string(index);
        achievement.title = "Achievement";
        achievement.symbol = "flag.checkered";
        achievement.xpReward = 15;
        achievement.unlocked = index < unlocked;
        summary.achievements.push_back(achievement);
    }
    return summary;
}

TEST(LocalProgressCard, CountShareAndTintsFollowTheUnlockedAchievements) {
    struct Case {
        int unlocked;
        int total;
        const char* count;
        const char* percent;
        const char* percentTint;
        double fraction;
        const char* barTint;
    };
    // One of 8 is 12.5 percent and rounds up to 13%, while fraction keeps the exact 0.125. One of
    // 200 is 0.5 percent and must read <1%, not 0% or 1%. At half, both tints are green. With
    // nothing unlocked the percent text is secondary though the bar stays accent, and an empty
    // list must give 0 rather than divide by zero.
    const Case cases[] = {
        {0, 8, "0/8", "0%", "secondary", 0.0, "accent"}, {1, 8, "1/8", "13%", "accent", 0.125, "accent"},
        {4, 8, "4/8", "50%", "green", 0.5, "green"},     {1, 200, "1/200", "<1%", "accent", 0.005, "accent"},
        {0, 0, "0/0", "0%", "secondary", 0.0, "accent"},
    };
    for (const Case& c : cases) {
        const QVariantMap card = localProgressCard(summaryOf(c.unlocked, c.total));
        EXPECT_EQ(card.value("countText").toString(), QString::fromLatin1(c.count));
        EXPECT_EQ(card.value("percentText").toString(), QString::fromLatin1(c.percent)) << c.count;
        EXPECT_EQ(card.value("percentTint").toString(), QString::fromLatin1(c.percentTint)) << c.count;
        EXPECT_DOUBLE_EQ(card.value("fraction").toDouble(), c.fraction) << c.count;
        EXPECT_EQ(card.value("barTint").toString(), QString::fromLatin1(c.barTint)) << c.count;
        EXPECT_EQ(card.value("achievements").toList().size(), c.total);
    }
    // An unlocked tile shows its own symbol and a locked one the lock, but the locked tile still
    // names its reward.
    const QVariantList tiles = localProgressCard(summaryOf(1, 2)).value("achievements").toList();
    EXPECT_EQ(tiles[0].toMap().value("symbol").toString(), QStringLiteral("flag.checkered"));
    EXPECT_EQ(tiles[1].toMap().value("symbol").toString(), QStringLiteral("lock.fill")) << "locked";
    EXPECT_EQ(tiles[1].toMap().value("xpText").toString(), QStringLiteral("+15"));
}

// The completion and saves vault card, over a profile manager with a temporary vault and a fake keyring: nothing
// earned before a backup, then the backup's files and size, and the vault folder to open.
class LocalGameProgressCardTest : public ::testing::Test {
protected:
    // Declared before the manager, whose vault callback reads it, so it is created first and
    // destroyed last.
    tolvane::testing::TempDir folder;
    gamer::TolvaneProfileManager manager{gamer::TolvaneProfileManager::Services{
        [this] { return folder.path() / "Vault"; }, std::make_shared<tolvane::testing::FakeSecretStore>(),
        [] { return 1000.0; },
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }}};
    ImportedGamesModel importedGames;
};

TEST_F(LocalGameProgressCardTest, ShowsTheVaultBackupOnceTheSavesAreBackedUp) {
    const fs::path bottle = folder.path() / "bottle";
    // Four bytes here and six in slot2.sav make the 10 bytes expected in the vault text. The
    // folder bears the game's title and lies under the user crossover, the name later passed to
    // the sync.
    folder.write("bottle/drive_c/users/crossover/Documents/Harbor/slot1.sav", "slot");
    folder.write("bottle/drive_c/users/crossover/Documents/Harbor/slot2.sav", "second");
    const importer::ImportedGame game =
        gamer::testing::importedGame(folder.write("games/harbor.exe", "MZ harbor"), "Harbor");
    importedGames.setGames({game});
    std::vector<QUrl> opened;
    LocalGameDetail detail(importedGames, &manager, [&opened](const QUrl& url) { opened.push_back(url); });
    detail.setGameID(QString::fromStdString(game.id.text()));

    QVariantMap progress = detail.facts().value("progress").toMap();
    EXPECT_EQ(progress.value("countText").toString(), QStringLiteral("0/8"));
    EXPECT_EQ(progress.value("percentText").toString(), QStringLiteral("0%"));
    EXPECT_EQ(progress.value("percentTint").toString(), QStringLiteral("secondary"));
    EXPECT_EQ(progress.value("fraction").toDouble(), 0.0);
    EXPECT_EQ(progress.value("vaultBackupPath").toString(), QString());
    EXPECT_EQ(progress.value("vaultText").toString(),
              QStringLiteral("No save files backed up yet \u2014 launch and save in-game, then click Backup Saves."));
    const QVariantList tiles = progress.value("achievements").toList();
    // Stops the test on a wrong size; with an empty list the loop below would check nothing and
    // pass.
    ASSERT_EQ(tiles.size(), 8);
    for (const QVariant& tile : tiles) {
        EXPECT_EQ(tile.toMap().value("symbol").toString(), QStringLiteral("lock.fill")) << "a locked tile";
        EXPECT_TRUE(tile.toMap().value("xpText").toString().startsWith(QLatin1Char('+')));
    }
    detail.openSaveVault();
    EXPECT_TRUE(opened.empty()) << "no backup, no folder";

    // The spy must exist before the sync starts. wait() returns true only for a signal that
    // arrives while it runs the event loop, so the manager has to report the end after
    // syncVaultForImportedGames has returned; otherwise the wait runs out after ten seconds.
    QSignalSpy finished(&manager, &gamer::TolvaneProfileManager::vaultSyncFinished);
    manager.syncVaultForImportedGames(importedGames.games(), bottle, "crossover");
    ASSERT_TRUE(finished.wait(10000));
    progress = detail.facts().value("progress").toMap();
    const QString backup = progress.value("vaultBackupPath").toString();
    ASSERT_FALSE(backup.isEmpty()) << "the open sheet follows the vault";
    EXPECT_EQ(progress.value("vaultText").toString(), QStringLiteral("Vault backup active: 2 files (10 bytes)"));
    // The unlocked count is compared with the manager's own summary, as the test leaves open which
    // achievements a sync unlocks.
    const ledger::LocalGameProgressSummary summary = manager.localGameProgress(game);
    EXPECT_EQ(progress.value("countText").toString(), QString::number(summary.unlockedCount()) + QStringLiteral("/8"));
    detail.openSaveVault();
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl::fromLocalFile(backup)}));
}

}  // namespace
}  // namespace tolvane::app
