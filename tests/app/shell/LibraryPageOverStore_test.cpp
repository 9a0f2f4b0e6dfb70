// The library page's model as the shell builds it over the store: its refresh state follows the store's rescan,
// the launcher it opens is the store's, and the inspector's override edits are the store's, kept on disk.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <utility>
#include <vector>

#include "app/library/GameOverridesFile.h"
#include "app/librarypage/LibraryModel.h"
#include "app/shell/LibraryPageInputs.h"
#include "tests/app/library/LibraryFixture.h"

namespace tolvane::app {
namespace {

class LibraryPageOverStoreTest : public testing::LibraryFixture {};

// The toolbar's rescan button follows the store's rescan through the page's model: spinning while it runs, then a new
// revision once a rescan the user asked for is done.
TEST_F(LibraryPageOverStoreTest, TheRefreshStateFollowsTheStoresRescan) {
    TolvaneStore store(sources());
    LibraryModel model(libraryInputs(store), LibraryFilter::all, verdictSource());
    std::vector<std::pair<bool, int>> seen;
    QObject::connect(&model, &LibraryModel::refreshStateChanged, &model,
                     [&] { seen.emplace_back(model.isRefreshing(), model.refreshRevision()); });
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    model.refreshEverything(true);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 0}, {false, 1}}));
}

// The launcher menu's choice opens the store's launcher at that place of the list.
TEST_F(LibraryPageOverStoreTest, TheStoreOpensTheChosenLauncher) {
    PCLauncherStatus ready;
    ready.entry.id = QStringLiteral("epic");
    ready.nativeAppPath = QStringLiteral("/opt/epic");
    PCLauncherStatus missing;
    missing.entry.id = QStringLiteral("gog");
    scan.launchers = {ready, missing};
    std::vector<QString> opened;
    StoreSources given = sources();
    given.openLauncher = [&opened](const PCLauncherStatus& status, AppModel&) { opened.push_back(status.id()); };
    TolvaneStore store(given);
    rescan(store);
    LibraryModel model(libraryInputs(store), LibraryFilter::all, verdictSource());
    ASSERT_EQ(model.launcherItems().size(), 2);
    model.openOrDownloadLauncher(1);
    model.openOrDownloadLauncher(2);
    model.openOrDownloadLauncher(-1);
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("gog")}) << "places outside the list are ignored";
}

// An edit in the inspector is the store's override, written to game-overrides.json.
TEST_F(LibraryPageOverStoreTest, TheInspectorsEditIsTheStoresOverrideOnDisk) {
    scan.games = {testing::steamGame(1091500, "Cyberpunk 2077")};
    TolvaneStore store(sources());
    rescan(store);
    store.steamLibrary()->setSelectedGameID(1091500);
    LibraryModel model(libraryInputs(store), LibraryFilter::all, verdictSource());
    model.inspector()->chooseOverride(QStringLiteral("resolution"), QStringLiteral("2560x1440"));
    EXPECT_EQ(store.gameOverride(1091500).resolution, "2560x1440");
    store.flushWrites();
    const statefiles::GameOverrides onDisk =
        statefiles::loadGameOverrides(folder.path() / "Tolvane" / statefiles::kGameOverridesFile);
    ASSERT_TRUE(onDisk.contains(1091500));
    EXPECT_EQ(onDisk.at(1091500).resolution, "2560x1440");
    EXPECT_EQ(onDisk, store.gameOverrides());
}

}  // namespace
}  // namespace tolvane::app
