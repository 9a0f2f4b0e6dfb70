#include "app/platform/graphics/SoftwareRasterizerScene.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

#include <optional>
#include <string>

#include "tests/support/ScopedEnv.h"

namespace tolvane::app::platform {
namespace {

using tolvane::testing::ScopedEnv;

// Runs on an X server whose OpenGL is Mesa's llvmpipe, as a machine without a graphics device has it.
class SoftwareRasterizerSceneTest : public ::testing::Test {
protected:
    void TearDown() override { QQuickWindow::setTextRenderType(QQuickWindow::QtTextRendering); }
};

TEST_F(SoftwareRasterizerSceneTest, TheSceneRendersOnTheWindowsThreadWithASmallAtlasAndHintedText) {
    const ScopedEnv loop("QSG_RENDER_LOOP", std::nullopt);
    const ScopedEnv width("QSG_ATLAS_WIDTH", std::nullopt);
    const ScopedEnv height("QSG_ATLAS_HEIGHT", std::nullopt);
    QQuickWindow::setTextRenderType(QQuickWindow::QtTextRendering);
    fitSceneGraphToSoftwareRasterizer();
    EXPECT_EQ(qEnvironmentVariable("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    EXPECT_EQ(qEnvironmentVariable("QSG_ATLAS_WIDTH"), QStringLiteral("512"));
    EXPECT_EQ(qEnvironmentVariable("QSG_ATLAS_HEIGHT"), QStringLiteral("512"));
    EXPECT_EQ(QQuickWindow::textRenderType(), QQuickWindow::NativeTextRendering);
}

TEST_F(SoftwareRasterizerSceneTest, TheUsersOwnSceneGraphChoiceStands) {
    const ScopedEnv loop("QSG_RENDER_LOOP", std::string("threaded"));
    const ScopedEnv width("QSG_ATLAS_WIDTH", std::string("1024"));
    const ScopedEnv height("QSG_ATLAS_HEIGHT", std::nullopt);
    fitSceneGraphToSoftwareRasterizer();
    EXPECT_EQ(qEnvironmentVariable("QSG_RENDER_LOOP"), QStringLiteral("threaded"));
    EXPECT_EQ(qEnvironmentVariable("QSG_ATLAS_WIDTH"), QStringLiteral("1024"));
    EXPECT_EQ(qEnvironmentVariable("QSG_ATLAS_HEIGHT"), QStringLiteral("512"));
}

}  // namespace
}  // namespace tolvane::app::platform
