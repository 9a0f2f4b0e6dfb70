// The import runner over its own list and host: the imported games' reveal, and the kit roads' refusal of an id
// the list does not hold or of a list without a Windows game.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <vector>

#include "app/emulation/ZentarisEngine.h"
#include "app/host/MachineFacts.h"
#include "app/import/ImportRunner.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;

// A runner whose list, banners and reveals are kept here.
class ImportRunnerTest : public ::testing::Test {
protected:
    // Builds the runner with callbacks that capture the fixture, so it reads the list as it stands
    // at each call and its effects land in the members below. A second call would replace the
    // earlier runner and leave references to it dangling.
    ImportRunner& make() {
        ImportRunner::Actions actions;
        actions.showBanner = [this](const QString& notice) { banners.push_back(notice); };
        // Replaces the whole list, so a change made by the runner can be seen in games.
        actions.setImportedGames = [this](std::vector<ImportedGame> list) { games = std::move(list); };
        // The return type of the list callback is spelled out so that it hands over a reference to
        // the fixture's own vector; a lambda without it would return a copy.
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
    // The index must lie within games, as nothing checks it.
    QString id(std::size_t index) const { return QString::fromStdString(games[index].id.text()); }

    std::vector<ImportedGame> games;
    std::vector<QString> banners;
    std::vector<fs::path> revealed;
    MachineFacts host;
    emulation::ZentarisEngine zentaris{
        emulation::ZentarisEngineSetup{.downloadTimeouts = {}, .loadCatalogAtStart = false}};
    // Declared after the lists its callbacks write to, so it is destroyed before them.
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
    // Both a target and a source image are set, so the test shows that the image takes precedence.
    // None of these paths is created.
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
    // Three calls but two entries: the unknown id adds nothing, and the order is that of the
    // calls.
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
    // A well-formed id that no game has, followed by text that is no id at all; both must be
    // turned away quietly.
    r.rebuildLocalGameBundle(QStringLiteral("00000000-0000-0000-0000-000000000000"));
    r.syncLocalGameToSteam(QStringLiteral("not-an-id"));
    EXPECT_TRUE(r.importStatusMessage().isEmpty());
    // Runs the event loop for 50 ms, so that work wrongly queued by the calls has a chance to show
    // itself before the checks.
    QTest::qWait(50);
    EXPECT_TRUE(banners.empty());
    EXPECT_FALSE(games[0].metadata);
}

// The list is not empty, but neither a console game nor a macOS package counts as a Windows game.
TEST_F(ImportRunnerTest, SyncingAllWithoutAWindowsGameAsksForOneAndChangesNothingElse) {
    ImportedGame console;
    console.title = "Tiny Cart";
    console.kind = ImportedGameKind::consoleGame;
    // Both files really exist, so the refusal cannot be put down to a missing target.
    console.targetPath = folder.write("roms/tiny.nes", "NES\x1a").string();
    ImportedGame package;
    package.title = "Mac Tools";
    package.kind = ImportedGameKind::macInstaller;
    package.targetPath = folder.write("Mac Tools.pkg", "xar!").string();
    games = {console, package};
    ImportRunner& r = make();
    r.syncAllLocalGamesToSteam();
    // Comparing the whole list also proves that the notice appears once and not once per game.
    EXPECT_EQ(banners, std::vector{QStringLiteral("Import a Windows .iso, .exe, .msi, or game folder first.")});
    EXPECT_TRUE(r.importStatusMessage().isEmpty());
    QTest::qWait(50);
    optimize::testing::settle();
    EXPECT_FALSE(games[0].metadata);
    EXPECT_FALSE(games[1].metadata);
}

}  // namespace
}  // namespace tolvane::app::importer
