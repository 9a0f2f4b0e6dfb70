// The home page over the real store against checked-in screenshots, in the dark and the light scheme: a first run
// with nothing (no bottle, no imported game) and offline mode forced, so the spotlight is the catalogue's curated
// games drawn on their gradient fallbacks; then a fake bottle of twelve Steam games with three imported games; and
// over that page the imported games' detail sheet, once for a game whose kit was built (banner, icon, pills, facts
// and box art) and once for a game without one. Each is drawn as the screenshot renderer draws it and live, as in a
// user's window, against the one golden. Steam art is never downloaded here,
// so every Steam picture is its gradient in the game's own hue. Qt draws on an X server as the application does, so
// this runs as its own CTest entry under xvfb-run, labelled "xvfb" and kept out of the quick offscreen run. On a
// mismatch the rendering is written as <name>.actual.png into the working folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/SteamArtFetchProvider.h"
#include "app/artwork/SteamArtwork.h"
#include "app/home/HomeDashboardModel.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/offline/NetworkMonitor.h"
#include "app/settings/Defaults.h"
#include "app/settings/PreferenceKeys.h"
#include "tests/app/home/HomeFixture.h"
#include "tests/app/support/WindowGolden.h"

namespace tolvane::app::home {
namespace {

using importer::ImportedGameKind;
using testing::BottleGame;
using testing::importedGame;

constexpr int kWidth = 1180;
constexpr int kHeight = 740;

const char kScene[] = R"(import QtQuick
import Tolvane.Design
import Tolvane.Home
Item {
    id: scene
    property var model
    property bool dark: true
    property bool screenshots: true
    width: 1180
    height: 740
    Binding { target: TolvaneTheme; property: "darkScheme"; value: scene.dark }
    // The screenshot renderer's mode: the entrance animations off.
    Binding { target: TolvaneTheme; property: "disableEntranceAnimations"; value: scene.screenshots }
    // Drawn live, the page comes in at once, as for a user who reduces motion.
    Binding { target: TolvaneTheme; property: "reduceMotion"; value: !scene.screenshots }
    StudioCanvasBackground { anchors.fill: parent }
    HomeDashboardView { objectName: "page"; anchors.fill: parent; model: scene.model }
}
)";

class HomeGoldensFixture : public testing::HomeFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        // No Steam picture is looked up on the network: each shows its gradient.
        artwork::SteamArtwork::setOfflineRuleForTesting([] { return true; });
        host.architecture = model::CPUArchitecture::x86_64;
    }
    void TearDown() override {
        golden.reset();
        model.reset();
        store.reset();
        artwork::SteamArtwork::setOfflineRuleForTesting({});
        Defaults::removeName(prefs::kForceOfflineMode.name);
    }

    // Twelve Steam games in the bottle (the catalogue knows six of them, one of those is blocked by anti-cheat,
    // one still downloads) and three imported games: a Windows game whose kit was built, an installer on a drive
    // that is not connected, and a console game.
    void writeLibrary() {
        writeBottle({{1174180, "Red Dead Redemption 2", 4, 119'000'000'000},
                     {1091500, "Cyberpunk 2077", 4, 71'000'000'000},
                     {1086940, "Baldur's Gate 3", 4, 150'000'000'000},
                     {1245620, "ELDEN RING", 4, 49'000'000'000},
                     {292030, "The Witcher 3: Wild Hunt", 1026, 32'000'000'000},
                     {1808500, "ARC Raiders", 4, 40'000'000'000},
                     {910001, "Lumen Drift", 4, 2'400'000'000},
                     {910002, "Quiet Harbor", 4, 800'000'000},
                     {910003, "Copperline Express", 4, 5'100'000'000},
                     {910004, "Moss & Marrow", 4, 1'200'000'000},
                     {910005, "Orbit Tailors", 4, 650'000'000},
                     {910006, "Saltwind Rally", 4, 9'700'000'000}});
        importer::ImportedGame built = importedGame("Lantern Run", ImportedGameKind::windowsGame, "");
        built.targetPath = folder.write("Games/Lantern Run/LanternRun.exe", std::string(64 * 1024, 'L')).string();
        built.metadata = kit::buildPack(built, true).toJson();
        importer::ImportedGame installer =
            importedGame("Star Courier Setup", ImportedGameKind::windowsInstaller, "/media/usb/StarCourierSetup.msi");
        installer.sourceExtension = "msi";
        importer::ImportedGame console =
            importedGame("Tiny Kart Arena", ImportedGameKind::consoleGame, "/media/usb/TinyKartArena.iso");
        console.sourceExtension = "iso";
        console.consoleSystemName = "Zovavov";
        importedIDs = {QString::fromStdString(built.id.text()), QString::fromStdString(installer.id.text())};
        writeImportedGames({built, installer, console});
    }

    // The page over the store in a window of the golden's size, in the scheme asked for, drawn as the screenshot
    // renderer draws it or live, as in a user's window once its pictures have loaded.
    QQuickItem* show(bool dark, bool screenshots = true) {
        store = makeStore();
        model = std::make_unique<HomeDashboardModel>(homeInputs(*store), false, ShelfFilter::all);
        golden = std::make_unique<tolvane::testing::GoldenScene>();
        // The pictures come as the studio's window gets them.
        golden->engine().addImageProvider(QLatin1String(artwork::ArtImageProvider::kName),
                                          new artwork::ArtImageProvider);
        golden->engine().addImageProvider(QLatin1String(artwork::SteamArtFetchProvider::kName),
                                          new artwork::SteamArtFetchProvider);
        const auto shown = golden->show(
            kScene, {{"model", QVariant::fromValue(model.get())}, {"dark", dark}, {"screenshots", screenshots}}, kWidth,
            kHeight);
        EXPECT_TRUE(shown);
        return shown ? golden->find(QStringLiteral("page")) : nullptr;
    }

    // Compares the window with tests/golden/<file>, the pointer resting off the cards.
    void expectMatches(const std::string& file) { golden->expectMatches(file); }

    // The user forced the application offline before this first run.
    void forceOffline() {
        network = std::make_unique<NetworkMonitor>(NetworkMonitor::Sources{
            .routeReachable = [] { return true; }, .alignSteam = [](bool) {}, .watchRoutes = false});
        network->setForceOfflineMode(true);
        ASSERT_FALSE(network->isOnline());
    }

    StoreSources sources() {
        StoreSources result = HomeFixture::sources();
        if (network) {
            result.network = network.get();
            result.isOnline = [this] { return network->isOnline(); };
        }
        return result;
    }
    std::unique_ptr<TolvaneStore> makeStore() {
        auto made = std::make_unique<TolvaneStore>(sources());
        rescan(*made);
        return made;
    }

    std::unique_ptr<NetworkMonitor> network;
    std::vector<QString> importedIDs;
    std::unique_ptr<TolvaneStore> store;
    std::unique_ptr<HomeDashboardModel> model;
    std::unique_ptr<tolvane::testing::GoldenScene> golden;
};

// Clicks at the centres of two controls as the live page draws them reach them: the spotlight's next arrow moves
// to the second game, and the imported game's card opens its detail sheet.
class HomeLiveClicksTest : public HomeGoldensFixture {};

TEST_F(HomeLiveClicksTest, ClicksOnTheLivePageReachTheControlsDrawnThere) {
    writeLibrary();
    ASSERT_NE(show(true, false), nullptr);
    expectMatches("home-library-dark-1180x740.png");
    ASSERT_EQ(model->spotlightIndex(), 0);
    ASSERT_TRUE(golden->clickCentreOf(QStringLiteral("nextSpotlight")));
    EXPECT_EQ(model->spotlightIndex(), 1);
    ASSERT_TRUE(golden->clickCentreOf(QStringLiteral("importedCard.Lantern Run")));
    EXPECT_EQ(model->localDetail()->gameID(), importedIDs[0]);
}

// One home golden: the library the store finds, the scheme, and the detail sheet opened over the page.
enum class HomeLibrary { offlineFirstRun, twelveSteamAndThreeImported };
enum class HomeSheet { none, gameWithKit, gameWithoutKit };
struct HomeShot {
    const char* name;
    const char* file;
    HomeLibrary library;
    bool dark;
    HomeSheet sheet;
};

const HomeShot kHomeShots[] = {
    {"AFirstRunOfflineDark", "home-offline-empty-dark-1180x740.png", HomeLibrary::offlineFirstRun, true,
     HomeSheet::none},
    {"AFirstRunOfflineLight", "home-offline-empty-light-1180x740.png", HomeLibrary::offlineFirstRun, false,
     HomeSheet::none},
    {"TwelveSteamAndThreeImportedDark", "home-library-dark-1180x740.png", HomeLibrary::twelveSteamAndThreeImported,
     true, HomeSheet::none},
    {"TwelveSteamAndThreeImportedLight", "home-library-light-1180x740.png", HomeLibrary::twelveSteamAndThreeImported,
     false, HomeSheet::none},
    {"TheDetailSheetOfAGameWithItsKit", "home-local-sheet-kit-dark-1180x740.png",
     HomeLibrary::twelveSteamAndThreeImported, true, HomeSheet::gameWithKit},
    {"TheDetailSheetOfAGameWithoutAKit", "home-local-sheet-bare-light-1180x740.png",
     HomeLibrary::twelveSteamAndThreeImported, false, HomeSheet::gameWithoutKit},
};

// Each golden drawn as the screenshot renderer draws it, and live, with the layers, caches and pictures loading
// in the background that a user's window has: both must match the one golden.
class HomeGoldensTest : public HomeGoldensFixture, public ::testing::WithParamInterface<std::tuple<HomeShot, bool>> {};

TEST_P(HomeGoldensTest, MatchesItsGolden) {
    const auto& [shot, screenshots] = GetParam();
    if (shot.library == HomeLibrary::offlineFirstRun) {
        forceOffline();
    } else {
        writeLibrary();
    }
    ASSERT_NE(show(shot.dark, screenshots), nullptr);
    if (shot.library == HomeLibrary::offlineFirstRun) {
        ASSERT_EQ(model->spotlightEntries().size(), 6u) << "the catalogue's curated games";
    } else {
        ASSERT_EQ(store->importedGames().size(), 3u);
    }
    if (shot.sheet != HomeSheet::none) {
        const bool withKit = shot.sheet == HomeSheet::gameWithKit;
        model->localDetail()->setGameID(importedIDs[withKit ? 0 : 1]);
        ASSERT_EQ(model->localDetail()->facts().value("hasMetadata").toBool(), withKit);
    }
    expectMatches(shot.file);
}

INSTANTIATE_TEST_SUITE_P(PagesAndModes, HomeGoldensTest,
                         ::testing::Combine(::testing::ValuesIn(kHomeShots), ::testing::Values(true, false)),
                         [](const ::testing::TestParamInfo<std::tuple<HomeShot, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "InScreenshotMode" : "DrawnLive");
                         });

}  // namespace
}  // namespace tolvane::app::home
