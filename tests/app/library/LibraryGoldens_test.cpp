// The library page over the real store, which HOME and the CrossOver root setting point at a player's bottle that
// bottle_fixtures.py writes, against checked-in screenshots: the grid (dark) and the list (light) beside the inspector
// column, the inspector at its overrides and diff, the store catalogue, the standalone pane (two imported games, the
// bottle's Epic game and program), and the detail sheet of an installed title (dark) and of a catalogue title (light).
// The profile is tuned and the selected game has one override. Each is drawn as the screenshot renderer draws it and
// live, as in a user's window, against the one screenshot. Qt draws on an X server as the application does, so this
// runs as its own CTest entry under xvfb-run, labelled "xvfb" and kept out of the quick offscreen run. On a mismatch
// the rendering is written as <name>.actual.png into the working folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/import/ImportedGame.h"
#include "app/librarypage/LibraryModel.h"
#include "app/settings/Defaults.h"
#include "app/shell/LibraryPageInputs.h"
#include "app/store/TolvaneStore.h"
#include "core/model/DateForm.h"
#include "tests/app/optimize/TunedProfile.h"
#include "tests/app/support/WindowGolden.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1180;
constexpr int kHeight = 740;
constexpr std::uint32_t kRedDead = 1174180;

const char kScene[] = R"(import QtQuick
import Tolvane.Design
import Tolvane.Library
Item {
    id: scene
    property var model
    property string viewMode: "grid"
    property bool dark: true
    width: 1180
    height: 740
    Binding { target: TolvaneTheme; property: "darkScheme"; value: scene.dark }
    StudioCanvasBackground { anchors.fill: parent }
    LibraryWorkspaceView { objectName: "page"; anchors.fill: parent; model: scene.model; viewMode: scene.viewMode }
}
)";

// The first item below `item` that scrolls (a Flickable), depth first.
QQuickItem* firstFlickable(QQuickItem* item) {
    if (item->property("contentY").isValid() && item->property("contentHeight").isValid()) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = firstFlickable(child)) return found;
    }
    return nullptr;
}

class LibraryGoldensTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        const fs::path script = tolvane::testing::testDataPath("app/optimize/bottle_fixtures.py");
        const std::string command =
            "/usr/bin/python3 '" + script.string() + "' library '" + folder.path().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((folder.path() / "cxoffice").string()));

        StoreSources sources = StoreSources::system();
        sources.supportFolder = [this] { return folder.path() / "support"; };
        sources.cinema = nullptr;  // no cinema controller watching the test's X server
        store = std::make_unique<TolvaneStore>(sources);
        bool detected = false;
        store->appModel()->bootstrap([&detected] { detected = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return detected; }, 20000));
        QSignalSpy finished(store.get(), &TolvaneStore::refreshFinished);
        store->refreshEverything(false);
        ASSERT_TRUE(finished.wait(30000));
        ASSERT_TRUE(store->appModel()->isCrossOver()) << store->appModel()->log().toStdString();

        store->setImportedGames({importedGame("Lantern Run", importer::ImportedGameKind::windowsGame, "exe",
                                              folder.path() / "Games/Lantern/Lantern.exe"),
                                 importedGame("Star Courier Setup", importer::ImportedGameKind::windowsInstaller, "msi",
                                              folder.path() / "Downloads/StarCourierSetup.msi")});
        store->optimizer()->setProfile(optimize::testing::tunedProfile());
        store->steamLibrary()->setSelectedGameID(kRedDead);
        model = std::make_unique<LibraryModel>(libraryInputs(*store), LibraryFilter::all);
        model->inspector()->chooseOverride(QStringLiteral("resolution"), QStringLiteral("1920x1080"));
    }
    void TearDown() override {
        golden.reset();
        model.reset();
        store.reset();
        Defaults::removeName(prefs::kCrossOverRoot.name);
    }

    static importer::ImportedGame importedGame(const std::string& title, importer::ImportedGameKind kind,
                                               const std::string& extension, const fs::path& target) {
        importer::ImportedGame game;
        game.title = title;
        game.kind = kind;
        game.sourceExtension = extension;
        game.targetPath = target.string();
        game.workingDirectory = target.parent_path().string();
        game.addedAt = *model::parseIso8601("2026-11-02T18:30:00Z");
        return game;
    }

    // The page in a window of the golden's size, in the scheme and view mode asked for, in the test's drawing mode.
    QQuickItem* show(bool dark, const QString& viewMode) { return showIn(dark, viewMode, GetParam()); }
    QQuickItem* showIn(bool dark, const QString& viewMode, bool screenshots) {
        golden = std::make_unique<tolvane::testing::GoldenScene>();
        golden->setScreenshotMode(screenshots);
        const auto shown =
            golden->show(kScene, {{"model", QVariant::fromValue(model.get())}, {"viewMode", viewMode}, {"dark", dark}},
                         kWidth, kHeight);
        EXPECT_TRUE(shown);
        return shown ? golden->find(QStringLiteral("page")) : nullptr;
    }

    // Compares the window with tests/golden/<file>, the pointer resting off the rows.
    void expectMatches(const std::string& file) { golden->expectMatches(file); }

    tolvane::testing::TempDir folder;
    const tolvane::testing::ScopedEnv home{"HOME", (folder.path() / "home").string()};
    const tolvane::testing::ScopedEnv chosenBottle{"TOLVANE_CX_BOTTLE", std::nullopt};
    std::unique_ptr<TolvaneStore> store;
    std::unique_ptr<LibraryModel> model;
    std::unique_ptr<tolvane::testing::GoldenScene> golden;
};

TEST_P(LibraryGoldensTest, TheGridInTheDarkScheme) {
    ASSERT_NE(show(true, QStringLiteral("grid")), nullptr);
    expectMatches("library-grid-dark-1180x740.png");
}

TEST_P(LibraryGoldensTest, TheListInTheLightScheme) {
    ASSERT_NE(show(false, QStringLiteral("list")), nullptr);
    expectMatches("library-list-light-1180x740.png");
}

TEST_P(LibraryGoldensTest, TheInspectorAtItsOverridesAndDiff) {
    QQuickItem* page = show(true, QStringLiteral("grid"));
    ASSERT_NE(page, nullptr);
    QQuickItem* inspector = page->findChild<QQuickItem*>(QStringLiteral("inspector"));
    ASSERT_NE(inspector, nullptr);
    QQuickItem* flick = firstFlickable(inspector);
    ASSERT_NE(flick, nullptr);
    QTest::qWait(100);
    flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
    expectMatches("library-inspector-overrides-dark-1180x740.png");
}

TEST_P(LibraryGoldensTest, TheStoreCatalogue) {
    model->setFilterRaw(QStringLiteral("Store"));
    ASSERT_NE(show(true, QStringLiteral("grid")), nullptr);
    expectMatches("library-store-dark-1180x740.png");
}

TEST_P(LibraryGoldensTest, TheStandalonePane) {
    model->setFilterRaw(QStringLiteral("Custom"));
    ASSERT_NE(show(true, QStringLiteral("grid")), nullptr);
    expectMatches("library-custom-dark-1180x740.png");
}

TEST_P(LibraryGoldensTest, TheDetailSheetOfAnInstalledTitle) {
    model->setFilterRaw(QStringLiteral("Store"));
    QQuickItem* page = show(true, QStringLiteral("grid"));
    ASSERT_NE(page, nullptr);
    page->setProperty("inspectedStoreDef", QVariantMap{{"appID", kRedDead}, {"title", "Red Dead Redemption 2"}});
    expectMatches("library-detail-modal-dark-1180x740.png");
}

TEST_P(LibraryGoldensTest, TheDetailSheetOfACatalogueTitle) {
    model->setFilterRaw(QStringLiteral("Store"));
    QQuickItem* page = show(false, QStringLiteral("grid"));
    ASSERT_NE(page, nullptr);
    page->setProperty("inspectedStoreDef", QVariantMap{{"appID", 2246340}, {"title", "Monster Hunter Wilds"}});
    expectMatches("library-detail-modal-light-1180x740.png");
}

// Clicks at the centres of two filter pills as the live page draws them reach them: each shows its own pane.
class LibraryLiveClicksTest : public LibraryGoldensTest {};

TEST_F(LibraryLiveClicksTest, ClicksOnTheLivePageReachTheControlsDrawnThere) {
    ASSERT_NE(showIn(true, QStringLiteral("grid"), false), nullptr);
    expectMatches("library-grid-dark-1180x740.png");
    ASSERT_TRUE(golden->clickCentreOf(QStringLiteral("filterPill.Store")));
    EXPECT_EQ(model->filterRaw(), QStringLiteral("Store"));
    ASSERT_TRUE(golden->clickCentreOf(QStringLiteral("filterPill.Custom")));
    EXPECT_EQ(model->filterRaw(), QStringLiteral("Custom"));
}

INSTANTIATE_TEST_SUITE_P(Modes, LibraryGoldensTest, ::testing::Values(true, false), tolvane::testing::drawingModeName);

}  // namespace
}  // namespace tolvane::app
