// The store's direct launches over a recorded process starter: which road each kind of file takes, the Wine
// arguments and environment, the trackers a launch opens and its end closes.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/artwork/ArtKeys.h"
#include "app/crossover/Bottles.h"
#include "app/launch/DirectLaunch.h"
#include "app/library/LibraryRules.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/profile/FakeSecretStore.h"
#include "tests/app/store/RecordedLaunches.h"
#include "tests/app/support/AwaitAnswer.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using optimize::testing::eventually;
using optimize::testing::settle;
using tolvane::testing::awaitAnswer;

using testing::pe32;

class RoutesTest : public testing::RecordedLaunches {};

// The routes with a gamer profile over a temporary vault whose saves are backed up after each run, and an
// imported game whose save lies in the chosen bottle.
class RoutesWithVaultTest : public RoutesTest {
protected:
    RoutesWithVaultTest() {
        const fs::path user = folder.path() / "bottles" / CrossOverEngine::discoverBottleName() / "drive_c/users" /
                              CrossOverEngine::discoverWindowsUser();
        folder.write((user / "Documents/Harbor/slot.sav").lexically_relative(folder.path()).string(), "slot 1");
        harbor.title = "Harbor";
        harbor.kind = importer::ImportedGameKind::windowsGame;
        harbor.targetPath = folder.write("games/harbor.exe", "MZ harbor").string();
        manager = std::make_unique<gamer::TolvaneProfileManager>(gamer::TolvaneProfileManager::Services{
            [this] { return folder.path() / "Vault"; }, secrets, [] { return 1000.0; },
            [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }});
        manager->setAutoBackupSaves(true);
    }
    ~RoutesWithVaultTest() override {
        store.reset();
        manager.reset();
        Defaults::remove(prefs::kAutoBackupSaves);
    }
    StoreSources sources() override {
        StoreSources s = RoutesTest::sources();
        s.profileManager = manager.get();
        return s;
    }
    fs::path latestSave() const { return folder.path() / "Vault/Saves/Harbor/Latest"; }

    importer::ImportedGame harbor;
    std::shared_ptr<tolvane::testing::FakeSecretStore> secrets = std::make_shared<tolvane::testing::FakeSecretStore>();
    std::unique_ptr<gamer::TolvaneProfileManager> manager;
};

// After a bottle program or an imported game ends, and after one that could not start, the vault holds the
// game's save; another store's game is not followed by a backup.
TEST_F(RoutesWithVaultTest, EveryRunOfABottleProgramOrAnImportedGameIsFollowedByABackup) {
    folder.write("Tools/Editor.exe", pe32(0x20B));
    folder.write("Store/Game.exe", pe32(0x20B));
    struct Case {
        const char* name;
        std::function<void(TolvaneStore&)> launch;
        std::string startError;
        bool backedUp;
    };
    const WindowsProgram program{QString(), QStringLiteral("Editor"), QStringLiteral("Tools"),
                                 QString::fromStdString((folder.path() / "Tools/Editor.exe").string()),
                                 QStringLiteral("CrossOver")};
    const std::vector<Case> cases{
        {"standalone ended", [&](TolvaneStore& s) { s.launchStandalone(program); }, {}, true},
        {"standalone failed to start", [&](TolvaneStore& s) { s.launchStandalone(program); }, "No such file", true},
        {"imported failed to start", [&](TolvaneStore& s) { s.launchImportedGame(harbor); }, "No such file", true},
        {"other store's game",
         [&](TolvaneStore& s) { s.launchExternalStoreGame(external("Store/Game.exe")); },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path() / "Vault/Saves");
        store.reset();
        runs.clear();
        TolvaneStore& s = make();
        s.setImportedGames({harbor});
        QSignalSpy finished(manager.get(), &gamer::TolvaneProfileManager::vaultSyncFinished);
        startError = c.startError;
        c.launch(s);
        ASSERT_EQ(runs.size(), 1u);
        if (c.startError.empty()) runs[0].ended({0, {}, {}});
        settle();
        EXPECT_EQ(manager->isSyncingVault() || finished.count() > 0, c.backedUp);
        if (!c.backedUp) continue;
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
        EXPECT_EQ(tolvane::testing::readFile(latestSave() / "slot.sav"), "slot 1");
    }
}

TEST_F(RoutesTest, BatWithoutBottleRunsThroughWineAndIsNeverThirtyTwoBit) {
    folder.write("start.bat", pe32());  // whatever its bytes, a script is not a PE program
    TolvaneStore& s = make();
    s.launchExternalStoreGame(external("start.bat"));
    ASSERT_EQ(runs.size(), 1u);
    const platform::SpawnRequest& request = runs[0].request;
    EXPECT_EQ(request.program, "/opt/cx/bin/wine");
    EXPECT_EQ(request.arguments, std::vector<std::string>{(folder.path() / "start.bat").string()});
    EXPECT_EQ(request.environment.at("CX_BOTTLE"), "Games");
    EXPECT_EQ(request.environment.at("WINEPREFIX"), (folder.path() / "bottles/Games").string());
    EXPECT_EQ(request.environment.at("D3DM_MTL4"), "1");
    EXPECT_EQ(request.workingFolder, folder.path());
    EXPECT_EQ(s.activeDirectExecutable(), QStringLiteral("start.bat"));
    EXPECT_EQ(s.appModel()->running(), QStringLiteral("Tiny Game"));
    EXPECT_EQ(s.playtime()->activeSessionKey(),
              artwork::localArtKey(QString::fromStdString((folder.path() / "start.bat").string())).toStdString());
    EXPECT_EQ(s.launchCountdown()->launcherLabel(), QStringLiteral("Epic Games · Games"));
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Launching Tiny Game via Epic Games (Games)…")));
}

TEST_F(RoutesTest, ScriptWithABottleRunsThroughWineInThatBottle) {
    folder.write("run.sh", "#!/bin/sh\n");
    TolvaneStore& s = make();
    s.launchExternalStoreGame(external("run.sh", "Other"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.environment.at("CX_BOTTLE"), "Other");
    EXPECT_EQ(runs[0].request.environment.at("WINEPREFIX"), (folder.path() / "bottles/Other").string());
    EXPECT_EQ(s.launchCountdown()->launcherLabel(), QStringLiteral("Epic Games · Other"));
}

TEST_F(RoutesTest, ThirtyTwoBitProgramGetsTheVirtualDesktopAndClassicEnvironment) {
    folder.write("mp2.exe", pe32());
    TolvaneStore& s = make();
    s.launchExternalStoreGame(external("mp2.exe"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.arguments, (std::vector<std::string>{"explorer", "/desktop=TinyGame,1280x960",
                                                                   (folder.path() / "mp2.exe").string()}));
    EXPECT_EQ(runs[0].request.environment.at("WINEDLLOVERRIDES"), "d3d9=b");
    EXPECT_FALSE(runs[0].request.environment.contains("D3DM_MTL4"));
}

TEST_F(RoutesTest, ExeWithoutCrossOverOpensWithItsDefaultApplication) {
    crossOver = false;
    folder.write("Game.exe", pe32());
    TolvaneStore& s = make();
    s.launchExternalStoreGame(external("Game.exe"));
    EXPECT_TRUE(runs.empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString((folder.path() / "Game.exe").string())));
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Opened Tiny Game from Epic Games.")));
    EXPECT_FALSE(s.playtime()->activeSessionKey()) << "no play-time session on this road";
}

TEST_F(RoutesTest, NativeProgramStartsDirectlyAndAMacBundleIsRefused) {
    const fs::path program = folder.write("game.x86_64", std::string("\x7f"
                                                                     "ELF\x02\x01",
                                                                     6));
    fs::permissions(program, fs::perms::owner_all);
    TolvaneStore& s = make();
    s.launchExternalStoreGame(external("game.x86_64"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.program, program.string());
    EXPECT_TRUE(runs[0].request.arguments.empty());
    EXPECT_EQ(runs[0].request.environment.at("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
    EXPECT_FALSE(runs[0].request.environment.contains("CX_ROOT")) << "the user's own environment, not Wine's";
    EXPECT_TRUE(s.launchCountdown()->isActive());
    EXPECT_EQ(s.appModel()->log().count(QStringLiteral("Launched Tiny Game from Epic Games.")), 1);

    startError = "Exec format error";
    s.launchExternalStoreGame(external("game.x86_64"));
    settle();
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Could not open Tiny Game: Exec format error"));
    EXPECT_EQ(s.appModel()->log().count(QStringLiteral("Launched Tiny Game from Epic Games.")), 1)
        << "a program that did not start is not logged as launched";
    startError.clear();

    folder.write("Game.app/Contents/Info.plist", "<plist/>");
    s.launchExternalStoreGame(external("Game.app"));
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Could not open Tiny Game: it is a macOS program and cannot run here."));
}

TEST_F(RoutesTest, UriLauncherAndNothing) {
    TolvaneStore& s = make();
    stores::ExternalStoreGame byUri = external("");
    byUri.launchURI = "com.epicgames.launcher://apps/tiny?action=launch&silent=true";
    s.launchExternalStoreGame(byUri);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("com.epicgames.launcher"));
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Opening Tiny Game via Epic Games…")));

    s.launchExternalStoreGame(external(""));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Could not find a launch binary for Tiny Game (Epic Games)."));
    EXPECT_TRUE(launchersOpened.empty());
}

TEST_F(RoutesTest, AProgramThatCannotStartShowsWhyAndEndsItsSession) {
    folder.write("Game.exe", pe32(0x20B));
    startError = "No such file or directory";
    TolvaneStore& s = make();
    s.launchExternalStoreGame(external("Game.exe"));
    settle();
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Failed to launch Tiny Game: No such file or directory"));
    EXPECT_FALSE(s.playtime()->activeSessionKey());
    EXPECT_FALSE(s.activeDirectExecutable());
    EXPECT_FALSE(s.appModel()->running());
}

TEST_F(RoutesTest, TheFirstProgramsEndLeavesTheSecondLaunchAlone) {
    folder.write("a/First.exe", pe32(0x20B));
    folder.write("b/Second.exe", pe32(0x20B));
    TolvaneStore& s = make();
    s.launchExternalStoreGame(external("a/First.exe"));
    clock.advance(30s);
    auto second = external("b/Second.exe");
    second.title = "Second Game";
    s.launchExternalStoreGame(second);
    clock.advance(50s);
    runs[0].ended({0, {}, {}});
    settle();
    EXPECT_EQ(s.activeDirectExecutable(), QStringLiteral("Second.exe"));
    EXPECT_EQ(s.appModel()->running(), QStringLiteral("Second Game"));
    EXPECT_EQ(s.playtime()->activeSessionKey(),
              artwork::localArtKey(QString::fromStdString((folder.path() / "b/Second.exe").string())).toStdString());
    runs[1].ended({0, {}, {}});
    settle();
    EXPECT_FALSE(s.activeDirectExecutable());
    EXPECT_EQ(
        s.playtime()
            ->localRecords()
            .at(artwork::localArtKey(QString::fromStdString((folder.path() / "a/First.exe").string())).toStdString())
            .totalSeconds,
        30);
    EXPECT_EQ(
        s.playtime()
            ->localRecords()
            .at(artwork::localArtKey(QString::fromStdString((folder.path() / "b/Second.exe").string())).toStdString())
            .totalSeconds,
        50);
}

TEST_F(RoutesTest, StandaloneProgramRunsInTheBottleWithoutBottleOverrides) {
    folder.write("Tools/Editor.exe", pe32());
    TolvaneStore& s = make();
    ASSERT_TRUE(s.appModel()->isCrossOver());
    WindowsProgram program{QString(), QStringLiteral("Editor"), QStringLiteral("Tools"),
                           QString::fromStdString((folder.path() / "Tools/Editor.exe").string()),
                           QStringLiteral("CrossOver")};
    s.launchStandalone(program);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].request.environment.contains("CX_BOTTLE"));
    EXPECT_FALSE(runs[0].request.environment.contains("WINEPREFIX"));
    EXPECT_EQ(runs[0].request.arguments.front(), "explorer");
    EXPECT_TRUE(s.appModel()->log().contains(
        QStringLiteral("Launching standalone program Editor (32-bit DX9 Cinema Full Screen)…")));
    EXPECT_EQ(s.launchCountdown()->launcherLabel(), QStringLiteral("CrossOver"));

    programStops = true;
    EXPECT_EQ(awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); }),
              std::make_optional(launch::StopResult()));
    ASSERT_EQ(stoppedPrograms.size(), 1u);
    EXPECT_EQ(stoppedPrograms[0], std::vector<std::string>{"Editor.exe"});
    EXPECT_FALSE(s.activeDirectExecutable());
}

// The views name another store's game or a bottle's program by its id: the listed one starts, an id the store
// does not list starts nothing.
TEST_F(RoutesTest, ViewsStartListedGamesAndProgramsByTheirIDs) {
    folder.write("Game.exe", "MZ");
    folder.write("Tools/Editor.exe", "MZ");
    const std::string editor = (folder.path() / "Tools/Editor.exe").string();
    scanned.externalGames = {external("Game.exe")};
    scanned.programs = {WindowsProgram{QString::fromStdString(editor), QStringLiteral("Editor"),
                                       QStringLiteral("Tools"), QString::fromStdString(editor),
                                       QStringLiteral("CrossOver")}};
    TolvaneStore& s = make();
    s.refreshEverything(false);
    ASSERT_TRUE(eventually([&] { return !s.isRefreshing(); }));
    ASSERT_EQ(s.standalone()->externalStoreGames().size(), 1u);
    ASSERT_EQ(s.standalone()->programs().size(), 1u);

    s.launchExternalStoreGameWithID(QStringLiteral("G"));
    s.launchStandaloneWithID(QStringLiteral("Editor"));
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(s.activeDirectExecutable());

    s.launchExternalStoreGameWithID(QStringLiteral("g"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(s.activeDirectExecutable(), QStringLiteral("Game.exe"));
    EXPECT_EQ(s.appModel()->running(), QStringLiteral("Tiny Game"));
    ASSERT_TRUE(awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); }));

    s.launchStandaloneWithID(QString::fromStdString(editor));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(s.activeDirectExecutable(), QStringLiteral("Editor.exe"));
    EXPECT_EQ(s.playtime()->activeSessionKey(), artwork::localArtKey(QString::fromStdString(editor)).toStdString());
}

}  // namespace
}  // namespace tolvane::app
