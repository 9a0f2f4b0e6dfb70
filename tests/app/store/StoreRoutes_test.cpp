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
