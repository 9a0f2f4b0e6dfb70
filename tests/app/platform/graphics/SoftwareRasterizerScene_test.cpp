#include "app/platform/graphics/SoftwareRasterizerScene.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "tests/support/ScopedEnv.h"

namespace tolvane::app::platform {
namespace {

using tolvane::testing::ScopedEnv;

// Runs on an X server whose OpenGL is Mesa's llvmpipe, as a machine without a graphics device has it.
class SoftwareRasterizerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QQuickWindow::graphicsApi(), QSGRendererInterface::OpenGL) << "Qt's own choice on an X server";
    }
    void TearDown() override {
        QQuickWindow::setTextRenderType(QQuickWindow::QtTextRendering);
        QQuickWindow::setSceneGraphBackend(QString());
    }

    const ScopedEnv quickBackend{"QT_QUICK_BACKEND", std::nullopt};
    const ScopedEnv legacyBackend{"QMLSCENE_DEVICE", std::nullopt};
    const ScopedEnv loop{"QSG_RENDER_LOOP", std::nullopt};
    const ScopedEnv width{"QSG_ATLAS_WIDTH", std::nullopt};
    const ScopedEnv browserFlags{"QTWEBENGINE_CHROMIUM_FLAGS", std::nullopt};
};

TEST_F(SoftwareRasterizerSceneTest, TheWindowsDrawWithTheSoftwareBackendAndHintedTextUnlessTheUserNamedAnother) {
    const ScopedEnv rhiBackend("QSG_RHI_BACKEND", std::nullopt);
    fitSceneGraphToSoftwareRasterizer();
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    EXPECT_EQ(QQuickWindow::textRenderType(), QQuickWindow::NativeTextRendering);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QSG_RENDER_LOOP")) << "nothing set for an OpenGL it does not use";
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) << "the engine leaves the GPU of itself";
}

// A machine without a graphics device (this one: Xvfb and llvmpipe) is told before any OpenGL context, and
// the fit after the application object leaves it as it is (it sets nothing for an OpenGL the windows do not use).
TEST_F(SoftwareRasterizerSceneTest, AMachineWithoutAGraphicsDeviceIsToldBeforeTheApplicationObject) {
    const ScopedEnv rhiBackend("QSG_RHI_BACKEND", std::nullopt);
    if (!QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
        GTEST_SKIP() << "the machine has a graphics device";
    ASSERT_TRUE(chooseSoftwareBackendBeforeApplication());
    EXPECT_TRUE(softwareBackendChosenBeforeApplication());
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    EXPECT_EQ(QQuickWindow::textRenderType(), QQuickWindow::NativeTextRendering);
    fitSceneGraphToSoftwareRasterizer();
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QSG_RENDER_LOOP"));

    // Another backend chosen later takes the early choice back.
    QQuickWindow::setSceneGraphBackend(QString());
    EXPECT_FALSE(softwareBackendChosenBeforeApplication());
}

TEST_F(SoftwareRasterizerSceneTest, ABackendTheUserNamedIsNotChosenBeforeTheApplicationObject) {
    for (const auto& [name, value] : {std::pair{"QSG_RHI_BACKEND", "opengl"}, std::pair{"QT_QUICK_BACKEND", "rhi"}}) {
        const ScopedEnv named(name, std::string(value));
        EXPECT_FALSE(chooseSoftwareBackendBeforeApplication()) << name;
        EXPECT_FALSE(softwareBackendChosenBeforeApplication()) << name;
        EXPECT_NE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software")) << name;
    }
}

// Where the user asked for OpenGL, the browser engine's pages are drawn on the processor, its other flags kept, and
// a choice of the user's own about the engine's GPU stands.
TEST_F(SoftwareRasterizerSceneTest, OpenGLAskedForHasTheBrowserEngineDrawOnTheProcessor) {
    const ScopedEnv rhiBackend("QSG_RHI_BACKEND", std::string("opengl"));
    const struct {
        std::optional<std::string> flags;
        const char* after;
    } cases[] = {
        {std::nullopt, "--disable-gpu"},
        {"--no-first-run", "--no-first-run --disable-gpu"},
        {"--ignore-gpu-blocklist", "--ignore-gpu-blocklist"},
    };
    for (const auto& [flags, after] : cases) {
        const ScopedEnv userFlags("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        fitSceneGraphToSoftwareRasterizer();
        EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").toStdString(), after) << flags.value_or("none");
    }
}

// What a window shown after the fit does where the user asked for OpenGL: it draws on the GUI thread, a picture of 300
// by 300 is too large for the shared atlas and gets a texture of its own (a window this size would otherwise share a
// 2048 by 1024 atlas for pictures up to 1024 wide), a small one still shares it, and text is drawn from hinted glyphs.
TEST_F(SoftwareRasterizerSceneTest, OpenGLAskedForDrawsOnTheWindowsThreadWithASmallAtlasAndHintedText) {
    const ScopedEnv rhiBackend("QSG_RHI_BACKEND", std::string("opengl"));
    const ScopedEnv height("QSG_ATLAS_HEIGHT", std::nullopt);
    QQuickWindow::setTextRenderType(QQuickWindow::QtTextRendering);
    fitSceneGraphToSoftwareRasterizer();

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\n"
        "Window { width: 1366; height: 768\n"
        "  Text { text: \"Tolvane\"; property bool hinted: renderType === Text.NativeRendering } }",
        QUrl());
    const std::unique_ptr<QObject> made(component.create());
    ASSERT_NE(made, nullptr) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_NE(window, nullptr);
    const QObject* text = window->contentItem()->childItems().value(0);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->property("hinted").toBool());

    struct Drawn {
        bool onGuiThread = false;
        bool largeInAtlas = true;
        bool smallInAtlas = false;
    };
    std::optional<Drawn> drawn;
    QObject::connect(
        window, &QQuickWindow::beforeRendering, window,
        [&] {
            if (drawn) return;
            QImage large(300, 300, QImage::Format_ARGB32_Premultiplied);
            QImage small(64, 64, QImage::Format_ARGB32_Premultiplied);
            large.fill(Qt::white);
            small.fill(Qt::white);
            const std::unique_ptr<QSGTexture> largeTexture(
                window->createTextureFromImage(large, QQuickWindow::TextureCanUseAtlas));
            const std::unique_ptr<QSGTexture> smallTexture(
                window->createTextureFromImage(small, QQuickWindow::TextureCanUseAtlas));
            drawn = Drawn{.onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread(),
                          .largeInAtlas = largeTexture->isAtlasTexture(),
                          .smallInAtlas = smallTexture->isAtlasTexture()};
        },
        Qt::DirectConnection);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.has_value(); }, 10000));
    EXPECT_TRUE(drawn->onGuiThread);
    EXPECT_FALSE(drawn->largeInAtlas);
    EXPECT_TRUE(drawn->smallInAtlas);
}

TEST_F(SoftwareRasterizerSceneTest, TheUsersOwnSceneGraphVariablesStand) {
    const ScopedEnv rhiBackend("QSG_RHI_BACKEND", std::string("opengl"));
    const ScopedEnv threaded("QSG_RENDER_LOOP", std::string("threaded"));
    const ScopedEnv wide("QSG_ATLAS_WIDTH", std::string("1024"));
    const ScopedEnv height("QSG_ATLAS_HEIGHT", std::nullopt);
    fitSceneGraphToSoftwareRasterizer();
    EXPECT_EQ(qEnvironmentVariable("QSG_RENDER_LOOP"), QStringLiteral("threaded"));
    EXPECT_EQ(qEnvironmentVariable("QSG_ATLAS_WIDTH"), QStringLiteral("1024"));
    EXPECT_EQ(qEnvironmentVariable("QSG_ATLAS_HEIGHT"), QStringLiteral("512"));
}

}  // namespace
}  // namespace tolvane::app::platform
