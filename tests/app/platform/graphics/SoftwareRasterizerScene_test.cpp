#include "app/platform/graphics/SoftwareRasterizerScene.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <optional>
#include <string>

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
};

TEST_F(SoftwareRasterizerSceneTest, TheWindowsDrawWithTheSoftwareBackendAndHintedTextUnlessTheUserNamedAnother) {
    const ScopedEnv rhiBackend("QSG_RHI_BACKEND", std::nullopt);
    fitSceneGraphToSoftwareRasterizer();
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    EXPECT_EQ(QQuickWindow::textRenderType(), QQuickWindow::NativeTextRendering);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QSG_RENDER_LOOP")) << "nothing set for an OpenGL it does not use";
}

TEST_F(SoftwareRasterizerSceneTest, OpenGLAskedForRendersOnTheWindowsThreadWithASmallAtlasAndHintedText) {
    const ScopedEnv rhiBackend("QSG_RHI_BACKEND", std::string("opengl"));
    const ScopedEnv height("QSG_ATLAS_HEIGHT", std::nullopt);
    fitSceneGraphToSoftwareRasterizer();
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QString());
    EXPECT_EQ(qEnvironmentVariable("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    EXPECT_EQ(qEnvironmentVariable("QSG_ATLAS_WIDTH"), QStringLiteral("512"));
    EXPECT_EQ(qEnvironmentVariable("QSG_ATLAS_HEIGHT"), QStringLiteral("512"));
    EXPECT_EQ(QQuickWindow::textRenderType(), QQuickWindow::NativeTextRendering);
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
