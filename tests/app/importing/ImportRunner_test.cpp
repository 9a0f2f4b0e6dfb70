// The import runner over its own list and host: batches run off the GUI thread and their results land here in
// order; the imported games' reveal, removal and disc eject; and the kit roads' refusal of an id the list does not
// hold or of a list without a Windows game.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/emulation/ZentarisEngine.h"
#include "app/host/MachineFacts.h"
#include "app/importing/ImportRunner.h"
#include "app/paths/Paths.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;

// A runner whose list, banners and reveals are kept here.
class ImportRunnerTest : public ::testing::Test {
protected:
    // Builds a fresh engine and a runner wired to the fixture's lists, so what the runner does can
    // be read from plain vectors. The old runner goes first because it was handed the old engine;
    // replacing the engine before it would leave a runner working on a destroyed object.
    ImportRunner& make(const emulation::ZentarisLibrary& library = emulation::ZentarisLibrary::linked()) {
        runner.reset();
        // The setup takes the library's address, so a library passed in by a test has to outlive
        // the engine. The catalog is not loaded at start.
        zentaris = std::make_unique<emulation::ZentarisEngine>(
            emulation::ZentarisEngineSetup{.library = &library, .downloadTimeouts = {}, .loadCatalogAtStart = false});
        ImportRunner::Actions actions;
        actions.showBanner = [this](const QString& notice) { banners.push_back(notice); };
        // Lasting and transient banners land in the same list and the duration is dropped, so
        // lastBanner() cannot tell one kind from the other.
        actions.showTransientBanner = [this](const QString& notice, double) { banners.push_back(notice); };
        actions.showConsoles = [] {};
        actions.showLibrary = [] {};
        actions.enterFullScreen = [] {};
        actions.note = [this](const QString& line) { notes.push_back(line); };
        actions.rescan = [this] { ++rescans; };
        // The runner hands over a whole new list, which replaces the old one. References into
        // games and indexes taken earlier may no longer fit after an import or a removal.
        actions.setImportedGames = [this](std::vector<ImportedGame> list) { games = std::move(list); };
        // Changes one entry in place, found by its id. An id that has left the list in the
        // meantime is passed over silently, and the bool that the change returns is ignored here.
        actions.updateImportedGame = [this](const model::Uuid& gameID,
                                            const std::function<bool(ImportedGame&)>& change) {
            const auto entry =
                std::find_if(games.begin(), games.end(), [&](const ImportedGame& game) { return game.id == gameID; });
            if (entry != games.end()) change(*entry);
        };
        // The list is read through a callback on each request, so a test may fill games before or
        // after make(). The lambda spells out its reference return type: without it, it would
        // return a copy, and the reference handed on would point to a temporary.
        runner = std::make_unique<ImportRunner>(
            ImportRunner::Sources{.importedGames = [this]() -> const std::vector<ImportedGame>& { return games; },
                                  .host = host,
                                  .zentaris = *zentaris,
                                  .isCrossOver = {},
                                  .steamExecutable = {},
                                  .reveal = [this](const fs::path& item) { revealed.push_back(item); },
                                  .discTools = {},
                                  .actions = std::move(actions)});
        return *runner;
    }
    // The index must be inside the list. The text is taken from the entry now at that place, so a
    // later import can make the same index give another id.
    QString id(std::size_t index) const { return QString::fromStdString(games[index].id.text()); }
    QString lastBanner() const { return banners.empty() ? QString() : banners.back(); }
    static QString path(const fs::path& file) { return QString::fromStdString(file.string()); }
    // Starts a batch and runs the event loop until the runner is idle, at most 20 seconds. The
    // loop has to run because results arrive on the GUI thread. The condition is checked at once,
    // so the wait relies on the runner reporting itself busy as soon as importLocalGames()
    // returns.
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
    std::unique_ptr<emulation::ZentarisEngine> zentaris;
    // Declared after the engine and the lists, so it is destroyed before them. Its callbacks write
    // into those lists and it works on that engine, so moving this member further up would let it
    // outlive what it uses.
    std::unique_ptr<ImportRunner> runner;
    tolvane::testing::TempDir folder;
};

// Reveal shows the disc image a game came from, else its target, whether or not the file is still there; an id
// the list does not hold shows nothing.
TEST_F(ImportRunnerTest, RevealShowsTheDiscImageElseTheTarget) {
    // This entry has both a target and a source image, so the test can tell which one wins. The
    // second entry has only a target.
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
    // The whole vector is compared, so the third call, with the unknown id, must not have added a
    // path.
    EXPECT_EQ(revealed, (std::vector<fs::path>{"/home/player/Downloads/Myst.iso", "/games/Gone/Lantern.exe"}));
    EXPECT_TRUE(banners.empty()) << "a missing file is shown without a message";
}

// The list holds a proper Windows game, so a refusal can only come from the id. Two kinds of wrong
// id are tried: a well-formed one that no entry has and a text that is no id at all.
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
    // Work started by mistake would report later through the event loop. Without this pause the
    // checks below would pass simply because nothing had arrived yet.
    QTest::qWait(50);
    EXPECT_TRUE(banners.empty());
    EXPECT_FALSE(games[0].metadata);
}

// Neither a console game nor a Mac installer counts as a Windows game, so a list that is not empty
// is still refused when it holds only these kinds.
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
    // Comparing the full list also proves that the request gave one banner, not one for each
    // entry.
    EXPECT_EQ(banners, std::vector{QStringLiteral("Import a Windows .iso, .exe, .msi, or game folder first.")});
    EXPECT_TRUE(r.importStatusMessage().isEmpty());
    QTest::qWait(50);
    optimize::testing::settle();
    EXPECT_FALSE(games[0].metadata);
    EXPECT_FALSE(games[1].metadata);
}

// Both batches mix a text file, which is no game, with a second item. In the first the second item
// does not exist, so nothing is added; in the second it is an installer, so one entry comes out of
// two items.
TEST_F(ImportRunnerTest, BannersOfOneSuccessAndOfNone) {
    ImportRunner& r = make();
    QSignalSpy imported(&r, &ImportRunner::gamesImported);
    // gone.exe is only named here and is not written to disk. Its extension alone is not enough to
    // make an entry, and the banner names this last item of the batch, not a.txt.
    importAndWait({folder.write("a.txt", "x"), folder.path() / "gone.exe"});
    EXPECT_EQ(lastBanner(), QStringLiteral("No playable game (.exe, .app, console ROM/disc, or installer) was "
                                           "found inside \u201Cgone.exe\u201D."));
    EXPECT_EQ(imported.count(), 0);
    EXPECT_TRUE(games.empty());
    EXPECT_EQ(rescans, 0) << "no rescan without a new game";

    // The installer is called game.msi, yet the banner says Tools: the title comes from the folder
    // that holds it.
    importAndWait({folder.write("b.txt", "x"), folder.write("Tools/game.msi", "x")});
    EXPECT_EQ(lastBanner(),
              QStringLiteral("Added Windows installer \u201CTools\u201D \u2014 click Run Installer "
                             "to install into your bottle. Extracted icon, artwork & info automatically."));
    // The spy has watched both batches, so a count of one means that the batch without a game sent
    // no signal.
    EXPECT_EQ(imported.count(), 1);
}

// An entry is replaced when the same file comes in again: the list stays at two entries instead of
// growing to three, and the new one stands at the front with a new id. An id kept from before a
// second import therefore no longer finds the game.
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

    // The id is passed in lower case to show that its lookup does not depend on the case of the
    // letters.
    r.removeImportedGame(id(0).toLower());
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].targetPath, other.string());
    EXPECT_EQ(lastBanner(), QStringLiteral("Removed \u201CRun\u201D from Tolvane Library (original files untouched)."));
    // Removal takes away the list entry only; the executable itself must still be on disk.
    EXPECT_TRUE(fs::exists(game));
    r.removeImportedGame(QStringLiteral("not-an-id"));
    EXPECT_EQ(games.size(), 1u);

    // The copy equals the listed entry in everything but its id. Registering it still leaves one
    // entry, now with the new id, so the match cannot be made by id.
    ImportedGame registered = games[0];
    registered.id = model::Uuid::random();
    r.registerImportedGame(registered);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].id, registered.id);
}

// With no such folder on the drive the default spelling is used. Once a folder exists whose name
// differs only in case, that one is taken, so a case-sensitive file system does not end up with
// two game folders.
TEST_F(ImportRunnerTest, ArchivesUnpackIntoOurDriveCsGameFolder) {
    ImportRunner& r = make();
    EXPECT_EQ(r.defaultGameExtractRoot(), Paths::driveC() / "GOG Games");
    fs::create_directories(Paths::driveC() / "gog games");
    EXPECT_EQ(r.defaultGameExtractRoot(), Paths::driveC() / "gog games") << "the folder as spelled on disk";

    folder.write("src/Game.exe", "MZ");
    // The archive is packed from inside src, so Game.exe lies at its root without a folder. The
    // Pack folder in the expected target therefore comes from the archive's own name: Pack.zip
    // gives Pack/Game.exe.
    ASSERT_EQ(std::system(("cd '" + (folder.path() / "src").string() + "' && zip -q ../Pack.zip Game.exe").c_str()), 0);
    importAndWait({folder.path() / "Pack.zip"});
    ASSERT_EQ(games.size(), 1u);
    // The entry holds the resolved path, so the expected root goes through canonical() too; a
    // symbolic link on the way to the drive would otherwise make the two texts differ.
    EXPECT_EQ(games[0].targetPath, (fs::canonical(Paths::driveC() / "gog games") / "Pack/Game.exe").string());
    EXPECT_EQ(lastBanner(),
              QStringLiteral("Extracted \u201CPack.zip\u201D and added \u201CPack\u201D to Library. Extracted icon, "
                             "artwork & info automatically."));
    // Left on the drive, this folder would make the first check of a later run see the lower-case
    // spelling where it expects the default one.
    fs::remove_all(Paths::driveC() / "gog games");
}

// Needs xorriso and a system that lets the test mount an image. The import must leave the image
// mounted, because the installer on it is run from there later.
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
    // A copy, not a reference: ejecting clears the mount point in the list, while the checks below
    // still need the old path and id.
    const ImportedGame game = games[0];
    ASSERT_TRUE(game.mountPoint);
    EXPECT_TRUE(fs::exists(fs::path(*game.mountPoint) / "GAME/setup.exe"));

    r.ejectDisc(id(0));
    // The eject ends after the call returns, so its banner is waited for; only then are the entry
    // and the mounted files checked.
    QTRY_COMPARE(lastBanner(), QStringLiteral("Ejected disc image for Game Disc."));
    EXPECT_FALSE(games[0].mountPoint);
    EXPECT_FALSE(fs::exists(fs::path(*game.mountPoint) / "GAME/setup.exe"));
    // Emptied so that the banner of the first eject cannot hide one from the second.
    banners.clear();
    r.ejectDisc(QString::fromStdString(game.id.text()));  // nothing mounted any more: nothing happens
    QTest::qWait(100);
    EXPECT_TRUE(banners.empty());
}

// A ROM opened with the application or dropped is read and planned by the library once: its entry in the list
// and its boot both take that one answer.
TEST_F(ImportRunnerTest, ARomHandedOverIsAskedAboutOnceForItsEntryAndItsBoot) {
    using tolvane::testing::ScriptedZentaris;
    // One way for a file to reach the runner. Both ways go through the same checks below, and the
    // name marks the failing round.
    struct Road {
        std::string name;
        std::function<void(ImportRunner&, const fs::path&)> handOver;
    };
    const std::vector<Road> roads{
        {"opened", [](ImportRunner& r,
                      const fs::path& rom) { r.handleIncomingExternalFiles({QUrl::fromLocalFile(path(rom))}, false); }},
        {"dropped", [](ImportRunner& r, const fs::path& rom) { r.importLocalGames({rom}); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each round starts from a reset script, so the recorded paths and open calls belong to
        // this road alone.
        ScriptedZentaris& script = ScriptedZentaris::reset();
        // Content the linked library would not know: only the scripted answer names this game.
        const fs::path rom = folder.write(road.name + "/Tiny_Cart.nes", "scripted cart");
        script.planJson = R"({"system_id":"nes","system_name":"Nintendo Entertainment System",)"
                          R"("title":"Tiny Cart Deluxe","game_id":"TC-1","launch_route_code":1,)"
                          R"("launch_route":"tier1_builtin"})";
        script.inspectJson = R"({"system_id":"nes","title":"Tiny Cart Deluxe"})";
        // The session's answer is scripted under the ROM's path, so it must be in place before the
        // file is handed over.
        script.file(rom.string())->infoJson = tolvane::testing::sessionInfo("nes", 60, "Tiny Cart Deluxe");
        games.clear();
        ImportRunner& r = make(ScriptedZentaris::library());
        road.handOver(r, rom);
        // The list entry and the boot finish independently, so both are waited for; checking after
        // the first could find the other still under way.
        QTRY_VERIFY_WITH_TIMEOUT(!games.empty() && zentaris->sessionInfo(), 10000);
        {
            // The engine may still call into the script from another thread, so its records are
            // read under its mutex.
            std::lock_guard lock(script.mutex);
            // Comparing whole vectors proves both the path and the number: a second question for
            // the boot would show here as a second element.
            EXPECT_EQ(script.queriedPaths, std::vector<std::string>{rom.string()});
            EXPECT_EQ(script.openCalls, std::vector<std::string>{rom.string()});
        }
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games[0].title, "Tiny Cart Deluxe");
        EXPECT_EQ(games[0].consoleSystemID, "nes");
        EXPECT_EQ(games[0].consoleSystemName, "Nintendo Entertainment System");
        EXPECT_EQ(games[0].consoleGameID, "TC-1");
        EXPECT_EQ(games[0].targetPath, rom.string());
        // The note joins the game id from the plan with the file's name on disk, not with the
        // scripted title.
        EXPECT_EQ(games[0].notes, "Console ROM \u00B7 Linked in place (TC-1) \u00B7 Tiny_Cart.nes");
        ASSERT_TRUE(zentaris->lastInspection());
        EXPECT_EQ(zentaris->lastInspection()->title, "Tiny Cart Deluxe");
        EXPECT_EQ(zentaris->lastInspectedPath(), path(rom));
        ASSERT_TRUE(zentaris->lastBootloaderPlan());
        EXPECT_EQ(zentaris->lastBootloaderPlan()->game_id, "TC-1");
        // Runner first, then the engine it uses. Both must be gone before the next round resets
        // the script that this engine calls into.
        runner.reset();
        zentaris.reset();
    }
}

// The linked library, counting what it is asked about the files before their boots.
std::atomic<int> questionsAsked{0};
// Copies the linked library's table and swaps two entries for wrappers that count and then
// forward, so the answers stay the real ones. The counter lives at namespace scope, which lets the
// wrappers do without captures, and it is atomic because questions may come from a worker thread.
emulation::ZentarisLibrary countingLinkedLibrary() {
    emulation::ZentarisLibrary counting = emulation::ZentarisLibrary::linked();
    counting.inspect_and_plan_json = [](const char* path, uint32_t memoryGB, bool appleSilicon) {
        ++questionsAsked;
        return zentaris_inspect_and_plan_json(path, memoryGB, appleSilicon);
    };
    counting.resolve_bootloader_json = [](const char* path, uint32_t memoryGB, bool appleSilicon) {
        ++questionsAsked;
        return zentaris_resolve_bootloader_json(path, memoryGB, appleSilicon);
    };
    return counting;
}

// A cartridge the linked library knows by its header, dropped: one question before it is listed and booting.
TEST_F(ImportRunnerTest, ADroppedCartridgeIsAskedAboutOnceByTheLinkedLibrary) {
    // Static, so that it outlives the engine: the fixture destroys the engine only after the test
    // body has ended, when a local library would already be gone.
    static const emulation::ZentarisLibrary counting = countingLinkedLibrary();
    questionsAsked = 0;
    // A minimal iNES image: a 16-byte header (6 bytes plus 10 zeros) announcing one 16 KB program
    // bank and one 8 KB graphics bank, then 16384 + 8192 = 24576 zero bytes for the two.
    const fs::path rom = folder.write(
        "roms/Hero.nes", std::string("NES\x1a\x01\x01", 6) + std::string(10, '\0') + std::string(24576, '\0'));
    ImportRunner& r = make(counting);
    r.importLocalGames({rom});
    QTRY_VERIFY_WITH_TIMEOUT(!games.empty() && !zentaris->isBusy(), 20000);
    // Both wrapped functions share the counter, so asking one for the list entry and the other for
    // the boot would give 2.
    EXPECT_EQ(questionsAsked, 1);
    EXPECT_EQ(games[0].consoleSystemID, "nes");
    EXPECT_EQ(zentaris->lastInspectedPath(), path(rom));
    ASSERT_TRUE(zentaris->lastBootloaderPlan());
    EXPECT_EQ(zentaris->lastBootloaderPlan()->system_id, "nes");
}

}  // namespace
}  // namespace tolvane::app::importer
