#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QTest>

#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/sections/StudioSection.h"
#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebGamesStudio.h"
#include "tests/app/shell/StudioWindowFixture.h"
#include "tests/app/shell/walk/StudioStart.h"
#include "tests/app/webgames/LoopbackSite.h"

namespace tolvane::app::testing {
namespace {

// The studio as it starts on an X server without a graphics device (Mesa's llvmpipe only): the software backend is
// chosen before the application object, which then makes no OpenGL context, and the web games page makes the one
// the browser engine's views share when it is first built. A web game opened there shows its page.
class WebGamePageOnSoftwareBackendTest : public StudioWindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(studioStartSettled);
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        if (!platform::softwareBackendChosenBeforeApplication())
            GTEST_SKIP()
                << "the machine has a graphics device, or a scene graph was named: the early choice is not made";
        webgames::studioExtension().attach(store, shell->pageModels());
        StudioWindowFixture::SetUp();
    }

    QQuickItem* pageNamed(const QString& name) {
        QQuickItem* page = nullptr;
        return QTest::qWaitFor([&] { return (page = window->findChild<QQuickItem*>(name)) != nullptr; }, 30000)
                   ? page
                   : nullptr;
    }

    webgames::testing::LoopbackSite site;
};

TEST_F(WebGamePageOnSoftwareBackendTest, AWebGameShowsItsPageWithTheContextMadeForTheEngine) {
    ASSERT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "the application object made an OpenGL context";

    store.setSelectedSection(StudioSection::webGames);
    ASSERT_NE(pageNamed(QStringLiteral("page.webGames")), nullptr) << "the web games page was never made";
    ASSERT_NE(QOpenGLContext::globalShareContext(), nullptr) << "the page made no context for the engine to share";

    // A page of one colour, filling the view, which no other part of the window shows.
    const QColor pageColour(12, 200, 90);
    site.put(
        QStringLiteral("/game.html"),
        QByteArrayLiteral("<!doctype html><html><body style=\"margin:0;background:rgb(12,200,90)\"></body></html>"),
        "text/html");
    webgames::WebGameEntry entry;
    entry.id = "loopback";
    entry.title = "Loopback";
    entry.urlString = site.url(QStringLiteral("/game.html")).toString().toStdString();
    entry.genre = webgames::WebGameGenre::action;
    auto* browser = qobject_cast<webgames::WebGameBrowserController*>(store.webBrowser());
    ASSERT_NE(browser, nullptr);
    browser->open(entry, false);

    QQuickItem* view = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QQuickItem*> items = window->findChildren<QQuickItem*>();
            for (QQuickItem* item : items) {
                if (item->inherits("QQuickWebEngineView") && item->isVisible()) view = item;
            }
            return view != nullptr;
        },
        30000))
        << "the web game's view was never made";
    const QPoint middle = view->mapToScene(QPointF(view->width() / 2, view->height() / 2)).toPoint();
    QColor shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage picture = window->grabWindow();
            shown = picture.pixelColor(middle * window->devicePixelRatio());
            return shown == pageColour;
        },
        30000))
        << "the page was not drawn: the view's middle shows " << shown.name().toStdString();
}

}  // namespace
}  // namespace tolvane::app::testing
