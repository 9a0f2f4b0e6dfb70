#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QTest>

#include <set>

#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/sections/StudioSection.h"
#include "tests/app/shell/StudioWindowFixture.h"

namespace tolvane::app::testing {
namespace {

// The colours a picture holds within `area`.
std::size_t coloursWithin(const QImage& picture, const QRect& area) {
    std::set<QRgb> colours;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) colours.insert(picture.pixel(x, y));
    }
    return colours.size();
}

// The studio as it starts on an X server whose only OpenGL is Mesa's llvmpipe, with no scene graph named by the user.
class FirstPageOnSoftwareRasterizerTest : public StudioWindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        for (const char* named : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
            ASSERT_FALSE(qEnvironmentVariableIsSet(named))
                << named << " names a scene graph: the studio's own pick is tested";
        platform::fitSceneGraphToSoftwareRasterizer();
        QObject::connect(shell.get(), &StudioShell::firstFrameShown, [this] { firstFrameShown = true; });
        StudioWindowFixture::SetUp();
    }

    bool firstFrameShown = false;
};

TEST_F(FirstPageOnSoftwareRasterizerTest, TheWindowDrawsItsFirstPageWithTheSoftwareBackend) {
    ASSERT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    ASSERT_TRUE(QTest::qWaitFor([this] { return firstFrameShown; }, 30000)) << "no frame reached the screen";

    const QString name = QStringLiteral("page.") + rawText(store.selectedSection());
    QQuickItem* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (page = window->findChild<QQuickItem*>(name)) != nullptr; }))
        << name.toStdString() << " was never made";
    // The page eases in; its drawing is looked at once it has settled.
    QTest::qWait(1500);
    const QImage picture = window->grabWindow();
    ASSERT_EQ(picture.size(), window->size() * window->devicePixelRatio());
    const QRect area = page->mapRectToScene(page->boundingRect()).toAlignedRect();
    ASSERT_FALSE(area.isEmpty());
    // Text, cards and shadows leave hundreds of shades where a window that drew nothing, or only its background,
    // leaves one or two.
    EXPECT_GT(coloursWithin(picture, area), 200U) << "the first page is not drawn";
}

}  // namespace
}  // namespace tolvane::app::testing
