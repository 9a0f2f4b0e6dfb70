// Requests of files sorted by the store over the linked emulation library: console files opened in the emulation
// host (the first one only, imported off the GUI thread), the rest imported as one batch, and files opened with
// the application.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <set>

#include "app/import/ImportedGamesFile.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/store/TolvaneStore.h"
#include "core/steam/ShortcutAppID.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/kit/StandInSteam.h"
#include "tests/app/store/RecordedLaunches.h"
#include "tests/support/RunTool.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using importer::ImportedGameKind;

// A NES cartridge image the library recognises by its header: one 16 KiB program bank, one 8 KiB picture bank.
std::string nesROM() { return std::string("NES\x1a\x01\x01", 6) + std::string(10, '\0') + std::string(24576, '\0'); }

// The helpers read the inherited store, so a test calls make() before using them.
class ImportFlowTest : public testing::RecordedLaunches {
protected:
    static QList<QUrl> urls(const std::vector<fs::path>& files) {
        QList<QUrl> result;
        for (const fs::path& file : files) result.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        return result;
    }

    // Compares the whole target path, so a game counts as listed only when it is linked at the
    // place where the test wrote it.
    bool lists(const fs::path& target) const {
        for (const importer::ImportedGame& game : store->importedGames()) {
            if (game.targetPath == target.string()) return true;
        }
        return false;
    }

    // Counts up with each game opened in the host. The tests compare it with 0 or 1 to tell that
    // nothing was played, or that a second file was not played as well.
    std::uint64_t opens() const { return store->zentaris()->openGeneration(); }
    QString lastOpened() const { return store->zentaris()->lastInspectedPath(); }

    // Passes at once when no batch is running, so a test whose batch starts later must first wait
    // for its start. The wait runs the event loop, which lets the worker's results arrive. A
    // timeout returns from this helper only, and the test goes on to its own checks.
    void waitForBatch() { QTRY_VERIFY_WITH_TIMEOUT(!store->importer()->isImportingGame(), 20000); }
};

TEST_F(ImportFlowTest, TwoROMsAtOnceOpenAndListOnlyTheFirstImportedOffTheGuiThread) {
    const fs::path first = folder.write("roms/First.nes", nesROM());
    const fs::path second = folder.write("roms/Second.nes", nesROM());
    TolvaneStore& s = make();
    int called = 0;
    s.importer()->importLocalGames({first, second}, [&called] { ++called; });
    // The host is asked to open the file inside the call, while the listing comes later from a
    // worker. The checks up to the wait below therefore must not let the event loop run.
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(lastOpened(), QString::fromStdString(first.string()));
    EXPECT_EQ(s.selectedSection(), StudioSection::consoles);
    EXPECT_FALSE(s.importer()->isImportingGame()) << "no batch: nothing went to the importer";
    EXPECT_TRUE(s.importedGames().empty()) << "the import runs on a worker, not inside the call";
    QTRY_VERIFY_WITH_TIMEOUT(lists(first), 20000);
    // Gives a late listing of the second file the chance to arrive, so that the size check can
    // catch it.
    optimize::testing::settle();
    ASSERT_EQ(s.importedGames().size(), 1u);
    EXPECT_EQ(s.importedGames()[0].kind, ImportedGameKind::consoleGame);
    EXPECT_EQ(s.importedGames()[0].consoleSystemID, "nes");
    EXPECT_FALSE(lists(second));
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(called, 0) << "the callback belongs to a batch";
}

TEST_F(ImportFlowTest, AConsoleGameFolderShowsItsProgressWhileItIsImportedForTheHost) {
    const fs::path game = folder.path() / "Tomb Run";
    // The BOOT line names the file written next to it, which gives the folder the layout of an
    // unpacked PlayStation disc.
    folder.write("Tomb Run/SYSTEM.CNF", "BOOT = cdrom:\\SLUS_004.37;1\r\n");
    folder.write("Tomb Run/SLUS_004.37", std::string(2048, '\0'));
    TolvaneStore& s = make();
    QStringList lines;
    // Connected before the import starts, since the first status line may be set inside the call.
    QObject::connect(s.importer(), &importer::ImportRunner::importStateChanged,
                     [&] { lines.push_back(s.importer()->importStatusMessage()); });
    s.importer()->importLocalGames({game});
    EXPECT_EQ(opens(), 1u);
    QTRY_VERIFY_WITH_TIMEOUT(!s.importedGames().empty(), 20000);
    EXPECT_EQ(s.importedGames()[0].kind, ImportedGameKind::consoleGame);
    // The whole sequence is compared: one scanning line, then the empty line that clears it. A
    // leftover or additional status would fail here. The batch flag stays off, as this folder goes
    // the host's way.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Scanning folder \u201CTomb Run\u201D\u2026"), QString()}));
    EXPECT_FALSE(s.importer()->isImportingGame());
}

TEST_F(ImportFlowTest, ACoreFileGoesToTheHostToBeInstalledAndIsNeverListed) {
    // The literal is split because E is a hexadecimal digit: written as one string, the escape
    // would take it in as part of its own number. The file holds just the four bytes that begin an
    // ELF file.
    const fs::path core = folder.write("cores/tiny_libretro.so",
                                       "\x7f"
                                       "ELF");
    TolvaneStore& s = make();
    s.importer()->importLocalGames({core});
    EXPECT_EQ(opens(), 0u) << "a core is installed, never played";
    EXPECT_EQ(s.zentaris()->statusBanner(), QStringLiteral("Installing core tiny_libretro.so\u2026"));
    // An absence has no signal to wait for. Work already queued is finished, a worker gets 200 ms
    // to report, and what it reported is handled before the list is checked.
    optimize::testing::settle();
    QTest::qWait(200);
    optimize::testing::settle();
    EXPECT_TRUE(s.importedGames().empty());
}

// Nothing handed over while a batch runs is lost: the request waits for the batch and then runs as on its own.
TEST_F(ImportFlowTest, ARequestDuringABatchRunsWhenTheBatchEnds) {
    const fs::path game = folder.write("Pack/Game/Game.exe", testing::pe32());
    const fs::path other = folder.write("Later/Other/Other.exe", testing::pe32());
    const fs::path rom = folder.write("roms/Late.nes", nesROM());
    TolvaneStore& s = make();
    // The first callback adds 1 and the second 100, so 101 means that each ran once. A total of
    // 100 would mean the second came without the first, and 201 that the second ran twice.
    int called = 0;
    s.importer()->importLocalGames({folder.path() / "Pack"}, [&called] { ++called; });
    EXPECT_TRUE(s.importer()->isImportingGame());
    // The second request mixes a ROM for the host with a folder for the importer, so both ways
    // must be held back until the first batch ends.
    s.importer()->importLocalGames({rom, folder.path() / "Later"}, [&called] { called += 100; });
    EXPECT_EQ(opens(), 0u) << "nothing of the second request before the first batch ends";
    ASSERT_TRUE(QTest::qWaitFor([&] { return called == 101; }, 30000)) << called;
    waitForBatch();
    // The second callback belongs to the folder's batch. The ROM is imported apart from it and may
    // be listed later, so it needs a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists(rom); }, 20000));
    optimize::testing::settle();
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(lastOpened(), QString::fromStdString(rom.string()));
    EXPECT_TRUE(lists(game));
    EXPECT_TRUE(lists(other));
}

// `tolvane-studio a.nes b.nes`: two ROMs of one folder, linked in place. The first plays; both are listed, each
// with its kit in its own support folder, and nothing is written beside them, where their mirrors would overwrite
// each other.
TEST_F(ImportFlowTest, TwoROMsOpenedWithTheApplicationAreBothListedWithTheirOwnKits) {
    const fs::path first = folder.write("roms/a.nes", nesROM());
    const fs::path second = folder.write("roms/b.nes", nesROM());
    TolvaneStore& s = make();
    s.handleIncomingExternalFiles(urls({first, second}), true);
    // False for a game that is not listed as well as for one listed without its kit, because the
    // listing can come before the kit.
    const auto kitted = [&](const fs::path& target) {
        for (const importer::ImportedGame& game : s.importedGames()) {
            if (game.targetPath == target.string()) return game.metadata.has_value();
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return kitted(first) && kitted(second); }, 30000));
    optimize::testing::settle();
    // Pending writes must reach the disk before the saved file is read below.
    s.flushWrites();
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(lastOpened(), QString::fromStdString(first.string()));

    // Read from the file rather than from the store, so the test also shows that both kit records
    // were saved.
    const std::vector<importer::ImportedGame> saved =
        statefiles::loadImportedGames(folder.path() / "support" / statefiles::kImportedGamesFile);
    ASSERT_EQ(saved.size(), 2u);
    // Holds the folder of each info.json. Two games sharing one folder would leave a single entry
    // in the set.
    std::set<fs::path> kits;
    for (const importer::ImportedGame& game : saved) {
        const std::optional<tolvane::kit::LocalGameMetadata> record = kit::kitRecord(game);
        ASSERT_TRUE(record) << game.targetPath;
        ASSERT_TRUE(record->infoJSONPath);
        EXPECT_TRUE(fs::exists(*record->infoJSONPath)) << game.targetPath;
        kits.insert(fs::path(*record->infoJSONPath).parent_path());
    }
    EXPECT_EQ(kits.size(), 2u) << "a kit folder each";
    std::vector<fs::path> beside;
    for (const auto& entry : fs::directory_iterator(first.parent_path())) beside.push_back(entry.path());
    // A directory is read in no particular order, so the paths are sorted before the comparison.
    // The exact match shows that the folder has nothing but the two ROMs.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<fs::path>{first, second}));
}

TEST_F(ImportFlowTest, ABatchOpensItsFirstConsoleGameWhenItEnds) {
    folder.write("src/Hero.nes", nesROM());
    folder.write("src/Other.nes", nesROM());
    // Run from inside src, so the archive holds Hero.nes at its root without a folder, and the zip
    // itself lands one level up.
    ASSERT_EQ(tolvane::testing::runTool({"zip", "-q", "../Hero.zip", "Hero.nes"}, folder.path() / "src"), 0);
    ASSERT_EQ(tolvane::testing::runTool({"zip", "-q", "../Other.zip", "Other.nes"}, folder.path() / "src"), 0);
    TolvaneStore& s = make();
    QSignalSpy imported(s.importer(), &importer::ImportRunner::gamesImported);
    int called = 0;
    // The callback looks at the spy while the batch is ending: its count is still 0 here and 1 at
    // the end of the test. Code that reacts to gamesImported can thus rely on the callback having
    // run.
    s.importer()->importLocalGames({folder.path() / "Hero.zip", folder.path() / "Other.zip"}, [&] {
        ++called;
        EXPECT_EQ(imported.count(), 0) << "the callback comes first";
    });
    EXPECT_EQ(s.importer()->importStatusMessage(), QStringLiteral("Preparing import\u2026"));
    EXPECT_EQ(opens(), 0u) << "archives are not asked for a boot plan";
    waitForBatch();
    ASSERT_EQ(s.importedGames().size(), 2u);
    // New games go to the front of the list. Hero was imported first and so stands at index 1,
    // behind Other.
    const importer::ImportedGame& hero = s.importedGames()[1];
    EXPECT_EQ(hero.sourceExtension, "nes");
    EXPECT_EQ(opens(), 1u) << "only the first console game";
    // The target is the ROM the importer took out of the archive, not the zip that was handed in.
    EXPECT_EQ(lastOpened(), QString::fromStdString(hero.targetPath));
    EXPECT_EQ(s.selectedSection(), StudioSection::consoles);
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Added 2 games to your Tolvane Library."));
    EXPECT_EQ(called, 1);
    // One signal for the whole batch, not one for each of its two games.
    EXPECT_EQ(imported.count(), 1);
}

TEST_F(ImportFlowTest, AFailedBatchCallsNothingBackAndOpensNothing) {
    // The extension is what the importer rejects. The failure is told in the banner, and the
    // callback stays silent, so a caller cannot use it to learn that a batch has merely ended.
    const fs::path notes = folder.write("notes.txt", "x");
    TolvaneStore& s = make();
    int called = 0;
    s.importer()->importLocalGames({notes}, [&called] { ++called; });
    waitForBatch();
    EXPECT_TRUE(s.bannerNotice().startsWith(QStringLiteral("Unsupported file format \u201C.txt\u201D.")))
        << s.bannerNotice().toStdString();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(opens(), 0u);
}

TEST_F(ImportFlowTest, FilesOpenedWithTheApplicationOpenTheFirstConsoleFileAndImportTheRest) {
    // The request is ordered ROM, Windows program, ROM, so the files must be sorted by kind: the
    // second ROM is neither played nor lost behind the program.
    const fs::path rom = folder.write("in/Quest.nes", nesROM());
    const fs::path rom2 = folder.write("in/Quest2.gb", "x");
    const fs::path game = folder.write("in/Tool/Tool.exe", testing::pe32());
    TolvaneStore& s = make();
    QStringList banners;
    // Keeps each banner in turn, since the batch's banner replaces the one about the opened ROM.
    QObject::connect(&s, &TolvaneStore::bannerNoticeChanged, [&] { banners.push_back(s.bannerNotice()); });
    s.handleIncomingExternalFiles(urls({rom, game, rom2}), true);
    // Waited for, not checked on return. It also has to come before the wait for the batch, which
    // would pass at once if nothing had started.
    QTRY_COMPARE_WITH_TIMEOUT(opens(), 1u, 10000);
    EXPECT_EQ(lastOpened(), QString::fromStdString(rom.string()));
    EXPECT_EQ(s.selectedSection(), StudioSection::consoles);
    waitForBatch();
    QTRY_VERIFY_WITH_TIMEOUT(lists(rom), 20000);
    // Exactly two: one for the opened ROM and one for the batch. The second ROM has its own wait
    // below and must not have added a notice by now.
    ASSERT_EQ(banners.size(), 2) << banners.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(banners[0], QStringLiteral("Opened Quest.nes in Zovavov."));
    EXPECT_TRUE(banners[1].startsWith(QStringLiteral("Added Windows game"))) << "the PC game's batch";
    EXPECT_TRUE(lists(game));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lists(rom2); }, 20000));
    EXPECT_EQ(opens(), 1u) << "the further console file is listed, not played";
    // The end of a batch must not move the user away from the game that is playing.
    EXPECT_EQ(s.selectedSection(), StudioSection::consoles) << "a console file was opened";
}

TEST_F(ImportFlowTest, FilesOpenedWithTheApplicationThatAreOnlyImportedShowTheLibrary) {
    const fs::path game = folder.write("in/Tool/Tool.exe", testing::pe32());
    const fs::path other = folder.write("in/Kit/Kit.exe", testing::pe32());
    TolvaneStore& s = make();
    // One program is given as a file and the other through its folder; both end up in the same
    // batch, as the count of 2 in the banner shows.
    s.handleIncomingExternalFiles(urls({game, folder.path() / "in/Kit"}), true);
    // Without this wait, waitForBatch() could pass before the batch had begun.
    QTRY_VERIFY_WITH_TIMEOUT(s.importer()->isImportingGame(), 10000);
    EXPECT_EQ(s.selectedSection(), StudioSection::library);
    waitForBatch();
    EXPECT_EQ(opens(), 0u);
    EXPECT_TRUE(lists(game));
    EXPECT_TRUE(lists(other));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Added 2 games to your Tolvane Library."));
}

// A store whose chosen bottle has Steam for Windows with one account.
class ImportKitFlowTest : public ImportFlowTest {
protected:
    // The bottle is made and chosen before the test body creates the store. The account's config
    // folder is made as well, because that is where the shortcuts file is expected.
    void SetUp() override {
        bottle = bottles.addSteamBottle(bottleName());
        testing::BottleTree::choose(bottleName());
        fs::create_directories(config());
    }
    // The chosen bottle's name; tests that run a stand-in Steam take a bottle of their own, so the stand-in never
    // marks the bottle of a test running beside them as busy.
    virtual std::string bottleName() const { return "Games"; }
    StoreSources sources() override {
        StoreSources s = ImportFlowTest::sources();
        // The path is put together when the store asks for it, from the bottle that SetUp filled
        // in.
        s.steamExecutable = [this] { return bottle / "drive_c/Program Files (x86)/Steam/steam.exe"; };
        return s;
    }
    // Steam keeps the shortcuts of each account in that account's own config folder under
    // userdata.
    fs::path config() const { return bottle / "drive_c/Program Files (x86)/Steam/userdata/12345678/config"; }
    // Index 0 is the game added last. An index outside the list throws, while a listed game
    // without a kit gives an empty result, so wait for the listing before asking for the record.
    std::optional<tolvane::kit::LocalGameMetadata> record(std::size_t index = 0) const {
        return kit::kitRecord(store->importedGames().at(index));
    }

    testing::BottleTree bottles;
    fs::path bottle;
};

// Each imported item has its kit built (with its own status line) before it is listed; a Windows game is added to
// the bottle's Steam, and the banner says the kit was made.
TEST_F(ImportKitFlowTest, AWindowsGameIsListedWithItsKitAndAShortcutInTheBottlesSteam) {
    // Written below the bottle's drive_c, so that the program has a Windows path:
    // drive_c/Games/Racer/Racer.exe is C:\Games\Racer\Racer.exe inside the bottle.
    const fs::path exe = bottles.write("Games/drive_c/Games/Racer/Racer.exe", testing::pe32());
    TolvaneStore& s = make();
    QStringList lines;
    QObject::connect(s.importer(), &importer::ImportRunner::importStateChanged,
                     [&] { lines.push_back(s.importer()->importStatusMessage()); });
    s.importer()->importLocalGames({exe});
    waitForBatch();
    ASSERT_EQ(s.importedGames().size(), 1u);
    const importer::ImportedGame& game = s.importedGames()[0];
    EXPECT_EQ(game.title, "Racer");
    // Looks for the one line about the kit, since the import passes through other states as well.
    EXPECT_TRUE(lines.contains(QStringLiteral("Extracting icon, images & metadata from Racer\u2026")))
        << lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(lines.last().isEmpty());
    const auto metadata = record();
    ASSERT_TRUE(metadata);
    EXPECT_TRUE(fs::is_regular_file(metadata->assetsDirectoryPath + "/info.json"));
    // The id is derived from the program's path and the title together. The path is the Windows
    // one and its quotes are part of the input; the Linux path or an unquoted one would give a
    // different id.
    EXPECT_EQ(metadata->steamShortcutAppID, steam::shortcutAppID("\"C:\\Games\\Racer\\Racer.exe\"", "Racer"));
    EXPECT_TRUE(fs::is_regular_file(config() / "shortcuts.vdf"));
    EXPECT_TRUE(s.bannerNotice().endsWith(QStringLiteral(". Extracted icon, artwork & info automatically.")))
        << s.bannerNotice().toStdString();
    EXPECT_TRUE(s.appModel()->log().contains(s.bannerNotice())) << "the summary is logged as shown";
    // The kit has to be in the saved record too, or it would be missing when the list is next
    // loaded.
    s.flushWrites();
    EXPECT_EQ(statefiles::loadImportedGames(folder.path() / "support" / statefiles::kImportedGamesFile).at(0).metadata,
              game.metadata);
}

// Steam writes its own shortcuts back when it quits: while the bottle's Steam runs, the import skips the shortcut and
// its summary says so.
class ImportKitFlowWhileSteamRunsTest : public ImportKitFlowTest {
protected:
    // SetUp asks for the name through the virtual call, so this override decides which bottle is
    // made and chosen.
    std::string bottleName() const override { return "Busy Games"; }
};

TEST_F(ImportKitFlowWhileSteamRunsTest, AnImportIsListedWithoutAShortcut) {
    const fs::path exe = bottles.write(bottleName() + "/drive_c/Games/Racer/Racer.exe", testing::pe32());
    TolvaneStore& s = make();
    // Has to exist before the import starts and stays until the test ends, so Steam counts as
    // running for the whole batch.
    const testing::StandInSteam steam(QString::fromStdString(bottleName()));
    s.importer()->importLocalGames({exe});
    waitForBatch();
    ASSERT_EQ(s.importedGames().size(), 1u);
    const auto metadata = record();
    ASSERT_TRUE(metadata);
    // The kit is still built and attached to the game; only the shortcut is left out, both in the
    // record and on disk.
    EXPECT_FALSE(metadata->steamShortcutAppID);
    EXPECT_FALSE(fs::exists(config() / "shortcuts.vdf"));
    EXPECT_TRUE(
        s.bannerNotice().endsWith(QStringLiteral(". Extracted icon, artwork & info automatically. Steam is "
                                                 "running in the bottle. Quit Steam, then sync \u201CRacer\u201D "
                                                 "again.")))
        << s.bannerNotice().toStdString();
}

// Only a Windows game goes to Steam; a console game keeps the importer's summary as the banner.
TEST_F(ImportKitFlowTest, AnInstallerAndAConsoleGameGetAKitButNoShortcut) {
    const fs::path setup = bottles.write("Games/drive_c/Setup/setup.exe", testing::pe32());
    folder.write("src/Hero.nes", nesROM());
    ASSERT_EQ(tolvane::testing::runTool({"zip", "-q", "../Hero.zip", "Hero.nes"}, folder.path() / "src"), 0);
    TolvaneStore& s = make();
    s.importer()->importLocalGames({setup});
    waitForBatch();
    ASSERT_EQ(s.importedGames().size(), 1u);
    EXPECT_EQ(s.importedGames()[0].kind, ImportedGameKind::windowsInstaller);
    ASSERT_TRUE(record());
    EXPECT_FALSE(record()->steamShortcutAppID);
    EXPECT_FALSE(fs::exists(config() / "shortcuts.vdf"));

    // This game goes to the front of the list, so from here on record() reads the console game and
    // no longer the installer.
    s.importer()->importLocalGames({folder.path() / "Hero.zip"});
    waitForBatch();
    ASSERT_EQ(s.importedGames().size(), 2u);
    EXPECT_EQ(s.importedGames()[0].kind, ImportedGameKind::consoleGame);
    ASSERT_TRUE(record());
    // The installer's batch ran first in the same store, so this also shows that its kit sentence
    // does not linger in the banner.
    EXPECT_FALSE(s.bannerNotice().contains(QStringLiteral("Extracted icon"))) << s.bannerNotice().toStdString();
    EXPECT_TRUE(s.appModel()->log().contains(s.bannerNotice()));
}

// A game the emulation host opens is listed at once and takes its kit when the kit is built.
TEST_F(ImportKitFlowTest, AGameOpenedInTheEmulationHostTakesItsKitLater) {
    const fs::path rom = folder.write("roms/Quest.nes", nesROM());
    TolvaneStore& s = make();
    s.importer()->importLocalGames({rom});
    QTRY_VERIFY_WITH_TIMEOUT(lists(rom), 20000);
    // The order of the two waits matters: record() throws on an empty list, so the game must be
    // listed before its kit is asked for.
    QTRY_VERIFY_WITH_TIMEOUT(record().has_value(), 20000);
    // The finished kit is put on the entry that is already there; adding the game again would make
    // two.
    EXPECT_EQ(s.importedGames().size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(record()->assetsDirectoryPath + "/info.json"));
    s.flushWrites();
    // The late kit must be saved as well, not only the listing that came before it.
    EXPECT_EQ(statefiles::loadImportedGames(folder.path() / "support" / statefiles::kImportedGamesFile).at(0).metadata,
              s.importedGames()[0].metadata);
}

}  // namespace
}  // namespace tolvane::app
