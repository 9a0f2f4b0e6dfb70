// The store's work on imported games' asset kits: rebuilding one, adding one or all to the bottle's Steam, and
// building the kits a rescan finds missing.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/import/ImportedGamesFile.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/store/TolvaneStore.h"
#include "core/files/WholeFile.h"
#include "core/steam/ShortcutAppID.h"
#include "core/steam/ShortcutsVdf.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/kit/StandInSteam.h"
#include "tests/app/store/RecordedLaunches.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// Checks how the store builds asset kits for imported games, writes them to the bottle's Steam as
// shortcuts and records the outcome in the game list. A test puts games into the store, starts the
// work, lets the event loop run until a banner or a finished refresh shows the end, and then
// compares the list, the files on disk and the log. Whether a Steam account exists is decided by
// each test, which creates the account's config folder under userdata or leaves it out. The saved
// list is read only after flushWrites().
class StoreLocalKitTest : public testing::RecordedLaunches {
protected:
    // The bottle is created and chosen here and not in a constructor, because bottleName() is
    // virtual and a base constructor would not reach a derived class's override.
    void SetUp() override {
        bottle = bottles.addSteamBottle(bottleName());
        testing::BottleTree::choose(bottleName());
    }
    // The chosen bottle's name; tests that run a stand-in Steam take a bottle of their own, so the stand-in never
    // marks the bottle of a test running beside them as busy.
    virtual std::string bottleName() const { return "Games"; }

    // A Windows game inside the bottle's drive C, listed without a kit record.
    TolvaneStore& storeWithGame() {
        // The store gets a copy of game. A test that changes game afterwards, for instance to add
        // notes or a kit record, has to call setImportedGames() again.
        TolvaneStore& s = make();
        game.title = "Road Racer";
        game.kind = importer::ImportedGameKind::windowsGame;
        game.sourceExtension = "exe";
        // In the default bottle "Games" also names a folder on drive C: the file is
        // Games/drive_c/Games/Racer/racer.exe, which Windows programs see as
        // C:\Games\Racer\racer.exe.
        game.targetPath = bottles.write(bottleName() + "/drive_c/Games/Racer/racer.exe", testing::pe32()).string();
        s.setImportedGames({game});
        return s;
    }
    QString id() const { return QString::fromStdString(game.id.text()); }
    fs::path userdata() const { return bottle / "drive_c/Program Files (x86)/Steam/userdata"; }
    // Reads the first listed game from the store and not the fixture's own copy, since the kit is
    // recorded in the store's list. It needs a store that lists at least one game.
    std::optional<tolvane::kit::LocalGameMetadata> record() const { return kit::kitRecord(store->importedGames()[0]); }
    // Any text ends the wait, so the banner must be empty when the work starts; otherwise an older
    // notice would be taken for the result.
    void waitForBanner() { QTRY_VERIFY_WITH_TIMEOUT(!store->bannerNotice().isEmpty(), 20000); }

    // Another listed game of the kind, inside the bottle's drive C.
    importer::ImportedGame another(const std::string& title, importer::ImportedGameKind kind,
                                   const std::string& inDriveC) const {
        importer::ImportedGame other;
        other.title = title;
        other.kind = kind;
        other.sourceExtension = "exe";
        other.targetPath = bottles.write(bottleName() + "/drive_c/" + inDriveC, testing::pe32()).string();
        return other;
    }
    // The shortcuts' names in the account's shortcuts.vdf, in file order.
    std::vector<std::string> shortcutNames() const {
        // A file that is missing, cannot be parsed or has no shortcuts entry gives an empty list
        // of names, so a test that cares about the difference has to check for the file itself.
        const std::string bytes = files::readWholeFile(userdata() / "12345678/config/shortcuts.vdf").value_or("");
        const auto tree = steam::parseShortcutsVdf({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        std::vector<std::string> names;
        if (!tree) return names;
        const steam::ShortcutVdfEntry* list = steam::findEntry(*tree, "shortcuts");
        if (list == nullptr) return names;
        for (const steam::ShortcutVdfEntry& entry : list->children) {
            const steam::ShortcutVdfEntry* name = steam::findEntry(entry.children, "AppName");
            // An entry without a name is kept as empty text and not dropped, so the number and
            // order of the names still match the file.
            names.emplace_back(name != nullptr && name->text() ? *name->text() : std::string_view());
        }
        return names;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const importer::ImportedGame& entry : store->importedGames()) result.push_back(entry.title);
        return result;
    }
    fs::path listFile() const { return folder.path() / "support" / statefiles::kImportedGamesFile; }
    void rescan() {
        // The spy is connected before the refresh starts, so a signal sent during the call itself
        // is counted as well.
        QSignalSpy finished(store.get(), &TolvaneStore::refreshFinished);
        store->refreshEverything(false);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    }

    testing::BottleTree bottles;
    fs::path bottle;
    importer::ImportedGame game;
};

TEST_F(StoreLocalKitTest, RebuildingAKitShowsItsProgressThenABannerAndALogLine) {
    TolvaneStore& s = storeWithGame();
    s.rebuildLocalGameBundle(id());
    // Read straight after the call, before the event loop has turned, so the progress text must be
    // set by the call itself and not only when the work gets going.
    EXPECT_EQ(s.importer()->importStatusMessage(),
              QStringLiteral("Extracting icons, images & info from Road Racer\u2026"));
    waitForBanner();
    EXPECT_TRUE(s.importer()->importStatusMessage().isEmpty());
    const std::optional<tolvane::kit::LocalGameMetadata> metadata = record();
    ASSERT_TRUE(metadata);
    EXPECT_TRUE(fs::is_regular_file(metadata->assetsDirectoryPath + "/info.json"));
    // The banner is checked at its start and its end only, which leaves the details between the
    // brackets open.
    EXPECT_TRUE(s.bannerNotice().startsWith(
        QStringLiteral("Generated icons, Hero, Box Art & info for \u201CRoad Racer\u201D (")))
        << s.bannerNotice().toStdString();
    EXPECT_TRUE(s.bannerNotice().endsWith(QStringLiteral(").")));
    // The log line ends with the kit's own note on where its art came from, or "ok" when the
    // record holds none, so the expected text is built from the record.
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Built local game asset pack for Road Racer: ") +
                                             QString::fromStdString(metadata->artSourceNote.value_or("ok")) +
                                             QLatin1Char('.')))
        << s.appModel()->log().toStdString();
}

TEST_F(StoreLocalKitTest, SyncingToSteamBuildsTheKitAndKeepsTheShortcutID) {
    // This folder is what makes an account for the store to find; the next test leaves it out and
    // gets the "Could not locate" banner.
    fs::create_directories(userdata() / "12345678/config");
    TolvaneStore& s = storeWithGame();
    s.syncLocalGameToSteam(id());
    EXPECT_EQ(s.importer()->importStatusMessage(),
              QStringLiteral("Building artwork & syncing Road Racer to Steam\u2026"));
    waitForBanner();
    EXPECT_TRUE(s.importer()->importStatusMessage().isEmpty());
    const std::optional<tolvane::kit::LocalGameMetadata> metadata = record();
    ASSERT_TRUE(metadata);
    ASSERT_TRUE(metadata->steamShortcutAppID);
    // The ID is computed from the Windows path, with its double quotes as part of the text, and
    // the title. A change to either, even just leaving off the quotes, gives a different ID.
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
    EXPECT_TRUE(s.importer()->importStatusMessage().isEmpty());
    const std::optional<tolvane::kit::LocalGameMetadata> metadata = record();
    ASSERT_TRUE(metadata);
    // The kit is recorded even though the sync failed, and the empty ID shows that no shortcut
    // belongs to it.
    EXPECT_FALSE(metadata->steamShortcutAppID);
    EXPECT_FALSE(s.appModel()->log().contains(QStringLiteral("Synced Road Racer")));
}

// Every Windows game and installer gets a kit built anew (one it had is replaced) and a shortcut; a path with a
// double quote cannot be added, which only lowers the count. A console game is left alone; titles and order stay.
TEST_F(StoreLocalKitTest, SyncingAllAddsEveryWindowsGameAndCountsTheShortcutsWritten) {
    fs::create_directories(userdata() / "12345678/config");
    TolvaneStore& s = storeWithGame();
    // An earlier record with a recognisable summary and a folder that does not exist. If the sync
    // reused it, the summary would still read "before" and info.json would not be found.
    tolvane::kit::LocalGameMetadata old;
    old.summary = "before";
    old.assetsDirectoryPath = "/nowhere";
    game.metadata = old.toJson();
    importer::ImportedGame console;
    console.title = "Tiny Cart";
    console.kind = importer::ImportedGameKind::consoleGame;
    console.targetPath = folder.write("roms/tiny.nes", "NES\x1a").string();
    const importer::ImportedGame installer =
        another("Setup Disc", importer::ImportedGameKind::windowsInstaller, "Setup/setup.exe");
    // The double quote sits in the folder name, which Linux allows. In the shortcut the path
    // itself stands between double quotes, as in the ID check above, so one inside it could not be
    // told from the closing one.
    const importer::ImportedGame quoted =
        another("Say Hi", importer::ImportedGameKind::windowsGame, "Games/Say \"Hi\"/hi.exe");
    s.setImportedGames({game, console, installer, quoted});

    s.syncAllLocalGamesToSteam();
    // Three of the four listed games are counted: the two Windows games and the installer. The
    // console game is left out before the work begins, so it does not appear in the banner's 2/3
    // either.
    EXPECT_EQ(s.importer()->importStatusMessage(),
              QStringLiteral("Generating artwork & syncing 3 local games to Steam\u2026"));
    waitForBanner();
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Generated icons, images & info and synced 2/3 games to Steam."));
    EXPECT_TRUE(s.importer()->importStatusMessage().isEmpty());
    EXPECT_EQ(titles(), (std::vector<std::string>{"Road Racer", "Tiny Cart", "Setup Disc", "Say Hi"}));
    const auto racer = kit::kitRecord(s.importedGames()[0]);
    ASSERT_TRUE(racer);
    EXPECT_NE(racer->summary, "before") << "a kit it had is built anew";
    EXPECT_TRUE(fs::is_regular_file(racer->assetsDirectoryPath + "/info.json"));
    EXPECT_EQ(racer->steamShortcutAppID, steam::shortcutAppID("\"C:\\Games\\Racer\\racer.exe\"", "Road Racer"));
    EXPECT_FALSE(s.importedGames()[1].metadata) << "a console game is not added to Steam";
    const auto setup = kit::kitRecord(s.importedGames()[2]);
    ASSERT_TRUE(setup);
    // Only the presence of an ID is checked for the installer; the exact value is checked on Road
    // Racer.
    EXPECT_TRUE(setup->steamShortcutAppID);
    const auto sayHi = kit::kitRecord(s.importedGames()[3]);
    ASSERT_TRUE(sayHi) << "its kit is kept without a shortcut";
    EXPECT_FALSE(sayHi->steamShortcutAppID);
    // The names come in list order, and the refused game leaves no partly filled entry behind.
    EXPECT_EQ(shortcutNames(), (std::vector<std::string>{"Road Racer", "Setup Disc"}));
    // The list is written with a delay, so pending writes are forced out before the file is read
    // back.
    s.flushWrites();
    const std::vector<importer::ImportedGame> saved = statefiles::loadImportedGames(listFile());
    ASSERT_EQ(saved.size(), 4u);
    for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i].metadata, s.importedGames()[i].metadata) << i;
}

// Steam writes its own shortcuts back when it quits, so nothing is written while the bottle's Steam runs, and the
// banner says what to do.
class StoreLocalKitWhileSteamRunsTest : public StoreLocalKitTest {
protected:
    std::string bottleName() const override { return "Busy Games"; }
};

TEST_F(StoreLocalKitWhileSteamRunsTest, SyncingAllWritesNoShortcutAndSaysSo) {
    // The account exists here, so a missing shortcuts file can only be put down to the running
    // Steam and not to a profile that was not found.
    fs::create_directories(userdata() / "12345678/config");
    TolvaneStore& s = storeWithGame();
    const testing::StandInSteam steam(QString::fromStdString(bottleName()));
    s.syncAllLocalGamesToSteam();
    waitForBanner();
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Generated icons, images & info and synced 0/1 games to Steam. Steam "
                                               "is running in the bottle. Quit Steam, then sync again."));
    EXPECT_FALSE(fs::exists(userdata() / "12345678/config/shortcuts.vdf"));
    const auto metadata = record();
    ASSERT_TRUE(metadata);
    // The kit is built while Steam runs; only the shortcut, and with it the ID, is held back.
    EXPECT_FALSE(metadata->steamShortcutAppID);
}

// After a rescan every listed game without a kit whose target exists gets one, saved with the list; a game whose
// target is gone waits, a kit already there stays, titles and notes stay, and nothing is said.
TEST_F(StoreLocalKitTest, ARescanBuildsTheKitsThatAreMissing) {
    TolvaneStore& s = storeWithGame();
    game.notes = "Imported from a folder.";
    importer::ImportedGame gone = game;
    // The entry is a copy of game and would otherwise share its ID, leaving two listed games that
    // cannot be told apart.
    gone.id = model::Uuid::random();
    gone.title = "Gone";
    gone.targetPath = (folder.path() / "Unplugged/gone.exe").string();
    importer::ImportedGame kept = another("Kept", importer::ImportedGameKind::windowsGame, "Kept/kept.exe");
    tolvane::kit::LocalGameMetadata keptRecord;
    keptRecord.summary = "kept";
    // This folder does not exist, yet the record must stay as it is: a game counts as having a kit
    // by its record, not by the files it points to.
    keptRecord.assetsDirectoryPath = "/kept";
    kept.metadata = keptRecord.toJson();
    s.setImportedGames({game, gone, kept});

    rescan();
    // The refresh reports its end before the missing kits are built, so the first game's record
    // needs a wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(s.importedGames()[0].metadata.has_value(), 20000);
    const std::optional<tolvane::kit::LocalGameMetadata> built = record();
    ASSERT_TRUE(built);
    EXPECT_TRUE(fs::is_regular_file(built->assetsDirectoryPath + "/info.json"));
    EXPECT_FALSE(s.importedGames()[1].metadata) << "a target that is gone builds nothing";
    // The whole record is compared, so rebuilding the kit or changing a single field of it would
    // show.
    EXPECT_EQ(kit::kitRecord(s.importedGames()[2]), keptRecord);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Road Racer", "Gone", "Kept"}));
    EXPECT_EQ(s.importedGames()[0].notes, "Imported from a folder.");
    // A rebuild the user asks for ends in a banner; kits built after a rescan leave both the
    // banner and the import status empty.
    EXPECT_TRUE(s.bannerNotice().isEmpty());
    EXPECT_TRUE(s.importer()->importStatusMessage().isEmpty());
    s.flushWrites();
    EXPECT_EQ(statefiles::loadImportedGames(listFile())[0].metadata, s.importedGames()[0].metadata);
}

// With nothing to build, the rescan leaves the list file alone.
TEST_F(StoreLocalKitTest, ARescanWithNoKitToBuildWritesNothing) {
    TolvaneStore& s = make();
    importer::ImportedGame gone;
    gone.title = "Gone";
    gone.kind = importer::ImportedGameKind::windowsGame;
    gone.targetPath = (folder.path() / "Unplugged/gone.exe").string();
    s.setImportedGames({gone});
    s.flushWrites();
    // Removing the file must succeed, which proves the first save had reached the disk. If it
    // exists again later, the rescan wrote it.
    ASSERT_TRUE(fs::remove(listFile()));
    rescan();
    // Work that the rescan may have queued gets time to run, and the flush after it forces out any
    // delayed write. Without both, the file could be missing merely because the save was still to
    // come.
    optimize::testing::settle();
    s.flushWrites();
    EXPECT_FALSE(fs::exists(listFile()));
    EXPECT_FALSE(s.importedGames()[0].metadata);
}

}  // namespace
}  // namespace tolvane::app
