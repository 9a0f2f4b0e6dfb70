// The consoles page in a window of its own over the real store and the real emulation library, whose core folders
// include Debian's libretro cores. Screenshots: each tab and the full-screen canvas in the dark and the light
// scheme, drawn as the screenshot renderer draws the page (the Game Boy demo's still picture after its fixed count
// of frames) and drawn live as in a user's window, against checked-in ones; clicks on the live page reach the
// controls drawn where they land. Playing: the page opens the Game Boy demo and its frames reach the window, a
// controller that SDL reports names itself in the legend, and the registry lists Debian's cores as active libretro
// cores. Qt draws on an X server as the application does, so this runs as its own CTest entries under xvfb-run,
// with the software renderer and, for the clicks, with OpenGL, labelled "xvfb" and kept out of the quick offscreen
// run.
// On a mismatch the rendering is written as <name>.actual.png into the working folder.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/artwork/CustomArtworkStore.h"
#include "app/consoles/ConsolesWorkspaceModel.h"
#include "app/emulation/ZentarisCanvas.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/shots/ThemeSwitch.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/input/SdlVirtualPad.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/app/support/ShownStudio.h"
#include "tests/app/support/WindowGolden.h"

namespace tolvane::app {
namespace {

using tolvane::testing::shownItem;

constexpr int kConsolesWidth = 1180;
constexpr int kConsolesHeight = 740;

const char kConsolesScene[] = R"(import QtQuick
import Tolvane.Design
import Tolvane.Consoles
Item {
    id: scene
    property var model
    StudioCanvasBackground { anchors.fill: parent }
    ConsolesWorkspaceView { objectName: "page"; anchors.fill: parent; model: scene.model; reduceMotion: true }
}
)";

// Rests the pointer where the comparison rests it, in the bottom right corner over the page's scroll bar, and waits
// until every scroll bar below `scene` shows as it does there for good: the bar of content that scrolls lit by the
// hover, every other one faded out. A tab's new content flashes the bar and the hover reaches it a frame or more
// later, so without this a screenshot caught the bar at whichever step it had reached. The window sends its own
// hover with a frame only while an item changes, so each look moves the pointer off its place and back, over the
// same bar: a bar made after the last frame that changed an item is reached too.
bool scrollBarsSettledUnderPointer(QQuickWindow& window, const QQuickItem* scene) {
    // A tab's new content is laid out when the window next polishes its items, before it draws: until a frame is
    // drawn, the page still has the height of the tab before, and its scroll bar measures that.
    QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
    window.update();
    if (!drawn.wait(5000)) return false;
    const QPoint rest(window.width() - 1, window.height() - 1);
    QCursor::setPos(window.mapToGlobal(rest));
    QTest::mouseMove(&window, rest);
    return QTest::qWaitFor(
        [&] {
            QTest::mouseMove(&window, rest - QPoint(1, 1));
            QTest::mouseMove(&window, rest);
            window.update();
            // Asked again each time: the tab left behind is deleted meanwhile.
            const QList<QQuickItem*> items = scene->findChildren<QQuickItem*>();
            return std::all_of(items.begin(), items.end(), [](const QQuickItem* item) {
                if (!item->inherits("QQuickScrollBar")) return true;
                const auto* bar = item->property("contentItem").value<QQuickItem*>();
                const bool scrolls = item->isVisible() && item->property("size").toReal() < 1.0;
                return bar != nullptr && bar->opacity() == (scrolls ? 0.75 : 0.0);
            });
        },
        5000);
}

QString textOf(QQuickItem* item) { return item != nullptr ? item->property("text").toString() : QString(); }

class ConsolesPageOnX11Test : public testing::LibraryFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        emulation::ZentarisCanvas::registerQmlType();
        store.setSelectedSection(StudioSection::consoles);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    emulation::ZentarisEngine& engine() { return *store.zentaris(); }

    // The page over a new model in the chosen scheme; in screenshot mode it draws the host's still picture. As the
    // screenshot renderer does, the scheme and screenshot mode hold before the page is made, so its first frame
    // already draws as every later one.
    void show(bool dark, bool screenshots) {
        scheme = shots::holdThemeProperty(golden.engine(), QStringLiteral("darkScheme"), dark);
        screenshotMode =
            shots::holdThemeProperty(golden.engine(), QStringLiteral("disableEntranceAnimations"), screenshots);
        ASSERT_NE(scheme, nullptr);
        ASSERT_NE(screenshotMode, nullptr);
        model = makeConsolesWorkspaceModel(store);
        ASSERT_TRUE(golden.show(kConsolesScene, {{"model", QVariant::fromValue(static_cast<QObject*>(model.get()))}},
                                kConsolesWidth, kConsolesHeight));
        ASSERT_EQ(model->screenshotMode(), screenshots);
    }

    // The scene's rectangle of the first item of that name that shows.
    QRect shownRect(const QString& name) const {
        const QQuickItem* item = shownItem(golden.scene(), name);
        return item != nullptr ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect()
                               : QRect();
    }

    // Where the canvas of that name draws the host's frame, fitted into it, in scene pixels; empty in screenshot
    // mode.
    QRect livePictureArea(const QString& canvasName, bool screenshots) {
        if (screenshots) return {};
        const QRect canvas = shownRect(canvasName);
        const QSize fitted = engine().frameSink()->latestFrame().size().scaled(canvas.size(), Qt::KeepAspectRatio);
        // A pixel more all round for the frame's smoothed edge.
        return QRect(QPoint(), fitted)
            .translated(canvas.center() - QRect(QPoint(), fitted).center())
            .adjusted(-1, -1, 1, 1);
    }

    // Every screenshot of one scheme, the four tabs and the full-screen canvas, drawn as the screenshot renderer
    // draws them or live, as in a user's window. The host shows the same still frame either way, but only a
    // screenshot draws it as a still picture, framed a few points further in, so the live comparison leaves out
    // the frame: everything around it must be drawn where a screenshot draws it.
    void expectTabs(const std::string& scheme, bool screenshots) {
        engine().prepareShowcaseFrame();
        ASSERT_TRUE(engine().hasRenderedFrame());
        show(scheme == "dark", screenshots);
        const QRect stageFrame = livePictureArea(QStringLiteral("stageCanvas"), screenshots);
        for (const char* tab : {"consoles", "cores", "inspector", "downloads"}) {
            model->setActiveTab(QString::fromLatin1(tab));
            EXPECT_TRUE(scrollBarsSettledUnderPointer(*golden.window(), golden.scene())) << tab;
            golden.expectMatches(std::string("consoles-") + tab + "-" + scheme + "-1180x740.png", 12, stageFrame);
        }
        engine().setStageFullScreen(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownItem(golden.scene(), QStringLiteral("fullScreenCanvas")); }));
        golden.expectMatches("consoles-fullscreen-" + scheme + "-1180x740.png", 12,
                             livePictureArea(QStringLiteral("fullScreenCanvas"), screenshots));
    }

    // Clicks at the centres of the drawn Pause button and Downloads tab, below.
    void clickTheDrawnControls();

    testing::NoStoredProfile noStoredProfile;
    TolvaneStore store{sources()};
    // The page goes before its model, and the held theme values before the page's engine.
    std::unique_ptr<consoles::ConsolesWorkspaceModel> model;
    tolvane::testing::GoldenScene golden;
    std::unique_ptr<QObject> scheme;
    std::unique_ptr<QObject> screenshotMode;
};

TEST_F(ConsolesPageOnX11Test, EachTabAndTheFullScreenCanvasInTheDarkScheme) { expectTabs("dark", true); }

TEST_F(ConsolesPageOnX11Test, EachTabAndTheFullScreenCanvasInTheLightScheme) { expectTabs("light", true); }

TEST_F(ConsolesPageOnX11Test, EachTabAndTheFullScreenCanvasDrawnLiveInTheDarkScheme) { expectTabs("dark", false); }

TEST_F(ConsolesPageOnX11Test, EachTabAndTheFullScreenCanvasDrawnLiveInTheLightScheme) { expectTabs("light", false); }

// The sum over the pixels of two images of one size of their largest channel difference.
long long summedDifference(const QImage& a, const QImage& b) {
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum +=
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return sum;
}

// How far below the place where `area` of the screenshot shows it the window draws it best, in pixels, from
// `reach` above to `reach` below: 0 when the window draws it where the screenshot does, whatever small differences
// the renderer's text and edges make.
int drawnOffset(const QImage& drawn, const QImage& screenshot, const QRect& area, int reach) {
    const QImage wanted = screenshot.copy(area);
    int best = 0;
    long long least = -1;
    for (int offset = -reach; offset <= reach; ++offset) {
        const long long difference = summedDifference(drawn.copy(area.translated(0, offset)), wanted);
        if (least < 0 || difference < least) {
            least = difference;
            best = offset;
        }
    }
    return best;
}

// A click at the centre of a control as the live page draws it reaches that control: the window draws the control
// where its screenshot shows it, and the click there takes effect.
// The same clicks on the page drawn by the hardware renderer (Mesa's OpenGL), in an entry of its own.
class ConsolesPageOnOpenGLTest : public ConsolesPageOnX11Test {};

TEST_F(ConsolesPageOnX11Test, ClicksOnTheLivePageReachTheControlsDrawnThere) { clickTheDrawnControls(); }

TEST_F(ConsolesPageOnOpenGLTest, ClicksOnTheLivePageReachTheControlsDrawnThere) { clickTheDrawnControls(); }

void ConsolesPageOnX11Test::clickTheDrawnControls() {
    engine().prepareShowcaseFrame();
    show(true, false);
    ASSERT_TRUE(scrollBarsSettledUnderPointer(*golden.window(), golden.scene()));
    const QImage screenshot =
        QImage(QString::fromStdString(
                   tolvane::testing::testDataPath("golden/consoles-consoles-dark-1180x740.png").string()))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screenshot.isNull());
    const QImage drawn = golden.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    for (const char* name : {"pauseButton", "tab.downloads"}) {
        const QRect control = shownRect(QString::fromLatin1(name));
        ASSERT_FALSE(control.isEmpty()) << name;
        EXPECT_EQ(drawnOffset(drawn, screenshot, control, 150), 0) << name << " is drawn where it lies";
    }

    ASSERT_TRUE(engine().isRunning());
    QTest::mouseClick(golden.window(), Qt::LeftButton, {}, shownRect(QStringLiteral("pauseButton")).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine().isRunning(); }, 5000)) << "the drawn Pause pauses";
    QTest::mouseClick(golden.window(), Qt::LeftButton, {}, shownRect(QStringLiteral("tab.downloads")).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->activeTab() == QStringLiteral("downloads"); }, 5000))
        << "the drawn Downloads tab shows its section";
    golden.expectNoWarnings();
}

// What a drag from the desktop carries: the addresses, and a picture's bytes when it drags a picture.
std::unique_ptr<QMimeData> dragged(const QList<QUrl>& urls, const QByteArray& png = {}) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    if (!png.isEmpty()) data->setData(QStringLiteral("image/png"), png);
    return data;
}

// Only a drag that carries a local file lights the page up; a picture dragged onto a console card becomes its
// cover and opens no game.
TEST_F(ConsolesPageOnX11Test, DropsReachTheCardsAndOnlyFilesLightThePage) {
    engine().prepareShowcaseFrame();
    show(true, false);
    QQuickWindow& window = *golden.window();
    const QPoint onHeader = shownRect(QStringLiteral("headerBanner")).center();
    const QPoint onCard = shownRect(QStringLiteral("card.gb")).center();
    ASSERT_FALSE(shownRect(QStringLiteral("card.gb")).isEmpty());
    const auto lit = [&] { return shownItem(golden.scene(), QStringLiteral("dropOverlay")) != nullptr; };
    const auto enterAndLeave = [&](const QPoint& at, const QMimeData& data) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        const bool shown = lit();
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&window, &leave);
        return shown;
    };
    EXPECT_FALSE(enterAndLeave(onHeader, *dragged({QUrl(QStringLiteral("https://example.org/game.gb"))})))
        << "a web link";
    EXPECT_TRUE(enterAndLeave(onHeader, *dragged({QUrl::fromLocalFile(QStringLiteral("/games/tetris.gb"))})));

    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    const std::unique_ptr<QMimeData> fromBrowser =
        dragged({QUrl(QStringLiteral("https://example.org/cover.png"))}, png);
    QSignalSpy covers(store.customArtwork(), &artwork::CustomArtworkStore::revisionChanged);
    QDragEnterEvent enter(onCard, Qt::CopyAction, fromBrowser.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_FALSE(lit()) << "the card takes the picture, not the page";
    QDropEvent drop(onCard, Qt::CopyAction, fromBrowser.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    EXPECT_TRUE(covers.wait(5000)) << "the picture becomes the card's cover";
    EXPECT_EQ(engine().lastInspectedPath(), QString()) << "no game opened";
    golden.expectNoWarnings();
}

TEST_F(ConsolesPageOnX11Test, ThePagePlaysTheGameBoyDemoNamesAPadAndListsDebiansCores) {
    QSignalSpy catalogued(&engine(), &emulation::ZentarisEngine::catalogChanged);
    engine().refreshCatalog(true);
    ASSERT_TRUE(catalogued.wait(20000));
    show(true, false);

    // The first showing opens the Game Boy demo, and its frames keep reaching the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine().isRunning() && engine().hasRenderedFrame(); }, 20000));
    EXPECT_EQ(engine().sessionInfo()->system_id, "gb");
    QQuickItem* canvas = shownItem(golden.scene(), QStringLiteral("stageCanvas"));
    ASSERT_NE(canvas, nullptr) << "the stage shows the live picture";
    const QRectF area = canvas->mapRectToScene(QRectF(0, 0, canvas->width(), canvas->height()));
    const QImage first = golden.window()->grabWindow().copy(area.toRect());
    EXPECT_TRUE(QTest::qWaitFor([&] { return golden.window()->grabWindow().copy(area.toRect()) != first; }, 10000))
        << "the demo's picture moves on the stage";
    EXPECT_EQ(textOf(shownItem(golden.scene(), QStringLiteral("stageTitle"))),
              QString::fromStdString(engine().sessionInfo()->title));

    // A controller SDL reports as connected names itself in the legend.
    const tolvane::testing::SdlVirtualPad pad("Tolvane Test Pad");
    ASSERT_TRUE(pad.attached());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return textOf(shownItem(golden.scene(), QStringLiteral("inputLegend"))) == "Controller: Tolvane Test Pad";
        },
        10000))
        << textOf(shownItem(golden.scene(), QStringLiteral("inputLegend"))).toStdString();

    // Debian's cores are found in their folder and listed as active libretro cores.
    model->setActiveTab(QStringLiteral("cores"));
    int debianCores = 0;
    for (const auto& core : engine().catalog()->cores) {
        if (!core.path || std::filesystem::path(*core.path).parent_path() != "/usr/lib/x86_64-linux-gnu/libretro") {
            continue;
        }
        ++debianCores;
        QQuickItem* row = shownItem(golden.scene(), QStringLiteral("core.") + QString::fromStdString(core.id));
        ASSERT_NE(row, nullptr) << core.id;
        EXPECT_EQ(textOf(shownItem(row, QStringLiteral("tierBadge"))), "Libretro Dynamic (.so)") << core.id;
        EXPECT_EQ(textOf(shownItem(row, QStringLiteral("stateWord"))), "Active") << core.id;
    }
    // The packages the project installs: mGBA, Nestopia, Gambatte and the PC Engine core.
    EXPECT_GE(debianCores, 4);
    golden.expectNoWarnings();
}

}  // namespace
}  // namespace tolvane::app
