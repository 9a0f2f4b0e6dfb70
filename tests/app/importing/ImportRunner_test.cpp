// The import runner over its own list and host: batches run off the GUI thread and their results land here in
// order; the imported games' reveal, removal and disc eject; and the kit roads' refusal of an id the list does not
// hold or of a list without a Windows game.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/emulation/ZentarisEngine.h"
#include "app/host/MachineFacts.h"
#include "app/importing/ImportRunner.h"
#include "app/paths/Paths.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;

// A runner whose list, banners and reveals are kept here.
class ImportRunnerTest : public ::testing::Test {
protected:
    ImportRunner& make() {
        ImportRunner::Actions actions;
        actions.showBanner = [this](const QString& notice) { banners.push_back(notice); };
        actions.note = [this](const QString& line) { notes.push_back(line); };
        actions.rescan = [this] { ++rescans; };
        actions.setImportedGames = [this](std::vector<ImportedGame> list) { games = std::move(list); };
        actions.updateImportedGame = [this](const model::Uuid& gameID,
                                            const std::function<bool(ImportedGame&)>& change) {
            const auto entry =
                std::find_if(games.begin(), games.end(), [&](const ImportedGame& game) { return game.id == gameID; });
            if (entry != games.end()) change(*entry);
        };
        runner = std::make_unique<ImportRunner>(
            ImportRunner::Sources{.importedGames = [this]() -> const std::vector<ImportedGame>& { return games; },
                                  .host = host,
                                  .zentaris = zentaris,
                                  .isCrossOver = {},
                                  .steamExecutable = {},
                                  .reveal = [this](const fs::path& item) { revealed.push_back(item); },
                                  .discTools = {},
                                  .actions = std::move(actions)});
        return *runner;
    }
    QString id(std::size_t index) const { return QString::fromStdString(games[index].id.text()); }
    QString lastBanner() const { return banners.empty() ? QString() : banners.back(); }
    static QString path(const fs::path& file) { return QString::fromStdString(file.string()); }
    void importAndWait(const std::vector<fs::path>& items) {
        runner->importLocalGames(items);
        QTRY_VERIFY_WITH_TIMEOUT(!runner->isImportingGame(), 20000);
    }

    std::vector<ImportedGame> games;
    std::vector<QString> banners;
    std::vector<fs::path> revealed;
    std::vector<QString> notes;
    int rescans = 0;
    MachineFacts host;
    emulation::ZentarisEngine zentaris{
        emulation::ZentarisEngineSetup{.downloadTimeouts = {}, .loadCatalogAtStart = false}};
    std::unique_ptr<ImportRunner> runner;
    tolvane::testing::TempDir folder;
};

// Reveal shows the disc image a game came from, else its target, whether or not the file is still there; an id
// the list does not hold shows nothing.
TEST_F(ImportRunnerTest, RevealShowsTheDiscImageElseTheTarget) {
    ImportedGame fromDisc;
    fromDisc.title = "Myst";
    fromDisc.kind = ImportedGameKind::windowsInstaller;
    fromDisc.targetPath = "/media/MYST/SETUP.EXE";
    fromDisc.sourceImagePath = "/home/player/Downloads/Myst.iso";
    fromDisc.mountPoint = "/media/MYST";
    ImportedGame plain;
    plain.title = "Lantern";
    plain.kind = ImportedGameKind::windowsGame;
    plain.targetPath = "/games/Gone/Lantern.exe";
    games = {fromDisc, plain};
    ImportRunner& r = make();
    r.revealImportedGame(id(0));
    r.revealImportedGame(id(1));
    r.revealImportedGame(QStringLiteral("not-an-id"));
    EXPECT_EQ(revealed, (std::vector<fs::path>{"/home/player/Downloads/Myst.iso", "/games/Gone/Lantern.exe"}));
    EXPECT_TRUE(banners.empty()) << "a missing file is shown without a message";
}

TEST_F(ImportRunnerTest, AnUnknownIdStartsNoWork) {
    ImportedGame game;
    game.title = "Road Racer";
    game.kind = ImportedGameKind::windowsGame;
    game.sourceExtension = "exe";
    game.targetPath = "/games/Racer/racer.exe";
    games = {game};
    ImportRunner& r = make();
    r.rebuildLocalGameBundle(QStringLiteral("00000000-0000-0000-0000-000000000000"));
    r.syncLocalGameToSteam(QStringLiteral("not-an-id"));
    EXPECT_TRUE(r.importStatusMessage().isEmpty());
    QTest::qWait(50);
    EXPECT_TRUE(banners.empty());
    EXPECT_FALSE(games[0].metadata);
}

TEST_F(ImportRunnerTest, SyncingAllWithoutAWindowsGameAsksForOneAndChangesNothingElse) {
    ImportedGame console;
    console.title = "Tiny Cart";
    console.kind = ImportedGameKind::consoleGame;
    console.targetPath = folder.write("roms/tiny.nes", "NES\x1a").string();
    ImportedGame package;
    package.title = "Mac Tools";
    package.kind = ImportedGameKind::macInstaller;
    package.targetPath = folder.write("Mac Tools.pkg", "xar!").string();
    games = {console, package};
    ImportRunner& r = make();
    r.syncAllLocalGamesToSteam();
    EXPECT_EQ(banners, std::vector{QStringLiteral("Import a Windows .iso, .exe, .msi, or game folder first.")});
    EXPECT_TRUE(r.importStatusMessage().isEmpty());
    QTest::qWait(50);
    optimize::testing::settle();
    EXPECT_FALSE(games[0].metadata);
    EXPECT_FALSE(games[1].metadata);
}

TEST_F(ImportRunnerTest, BannersOfOneSuccessAndOfNone) {
    ImportRunner& r = make();
    QSignalSpy imported(&r, &ImportRunner::gamesImported);
    importAndWait({folder.write("a.txt", "x"), folder.path() / "gone.exe"});
    EXPECT_EQ(lastBanner(), QStringLiteral("No playable game (.exe, .app, console ROM/disc, or installer) was "
                                           "found inside \u201Cgone.exe\u201D."));
    EXPECT_EQ(imported.count(), 0);
    EXPECT_TRUE(games.empty());
    EXPECT_EQ(rescans, 0) << "no rescan without a new game";

    importAndWait({folder.write("b.txt", "x"), folder.write("Tools/game.msi", "x")});
    EXPECT_EQ(lastBanner(),
              QStringLiteral("Added Windows installer \u201CTools\u201D \u2014 click Run Installer "
                             "to install into your bottle. Extracted icon, artwork & info automatically."));
    EXPECT_EQ(imported.count(), 1);
}

TEST_F(ImportRunnerTest, AGameImportedAgainReplacesItsEntryAndRemovalKeepsItsFiles) {
    ImportRunner& r = make();
    const fs::path game = folder.write("Games/Run.exe", "MZ");
    const fs::path other = folder.write("Games/Other.exe", "MZ");
    importAndWait({game, other});
    const model::Uuid firstID = games[1].id;
    importAndWait({game});
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].targetPath, game.string());
    EXPECT_NE(games[0].id, firstID);
    EXPECT_EQ(games[1].targetPath, other.string());

    r.removeImportedGame(id(0).toLower());
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].targetPath, other.string());
    EXPECT_EQ(lastBanner(), QStringLiteral("Removed \u201CRun\u201D from Tolvane Library (original files untouched)."));
    EXPECT_TRUE(fs::exists(game));
    r.removeImportedGame(QStringLiteral("not-an-id"));
    EXPECT_EQ(games.size(), 1u);

    ImportedGame registered = games[0];
    registered.id = model::Uuid::random();
    r.registerImportedGame(registered);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].id, registered.id);
}

TEST_F(ImportRunnerTest, ArchivesUnpackIntoOurDriveCsGameFolder) {
    ImportRunner& r = make();
    EXPECT_EQ(r.defaultGameExtractRoot(), Paths::driveC() / "GOG Games");
    fs::create_directories(Paths::driveC() / "gog games");
    EXPECT_EQ(r.defaultGameExtractRoot(), Paths::driveC() / "gog games") << "the folder as spelled on disk";

    folder.write("src/Game.exe", "MZ");
    ASSERT_EQ(std::system(("cd '" + (folder.path() / "src").string() + "' && zip -q ../Pack.zip Game.exe").c_str()), 0);
    importAndWait({folder.path() / "Pack.zip"});
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].targetPath, (fs::canonical(Paths::driveC() / "gog games") / "Pack/Game.exe").string());
    EXPECT_EQ(lastBanner(),
              QStringLiteral("Extracted \u201CPack.zip\u201D and added \u201CPack\u201D to Library. Extracted icon, "
                             "artwork & info automatically."));
    fs::remove_all(Paths::driveC() / "gog games");
}

TEST_F(ImportRunnerTest, ADiscImageStaysMountedUntilEjectedOnce) {
    ImportRunner& r = make();
    folder.write("disc/GAME/setup.exe", "MZ installer");
    const fs::path iso = folder.path() / "Game_Disc.iso";
    ASSERT_EQ(std::system(("xorriso -as mkisofs -V GAME_DISC -o '" + iso.string() + "' '" +
                           (folder.path() / "disc").string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    importAndWait({iso});
    ASSERT_EQ(games.size(), 1u) << lastBanner().toStdString();
    const ImportedGame game = games[0];
    ASSERT_TRUE(game.mountPoint);
    EXPECT_TRUE(fs::exists(fs::path(*game.mountPoint) / "GAME/setup.exe"));

    r.ejectDisc(id(0));
    QTRY_COMPARE(lastBanner(), QStringLiteral("Ejected disc image for Game Disc."));
    EXPECT_FALSE(games[0].mountPoint);
    EXPECT_FALSE(fs::exists(fs::path(*game.mountPoint) / "GAME/setup.exe"));
    banners.clear();
    r.ejectDisc(QString::fromStdString(game.id.text()));  // nothing mounted any more: nothing happens
    QTest::qWait(100);
    EXPECT_TRUE(banners.empty());
}

}  // namespace
}  // namespace tolvane::app::importer
