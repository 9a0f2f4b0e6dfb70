/*
 * Checks two decisions with tables of cases: which scene graph chooseSceneGraph() picks for a
 * renderer string, and what userSceneGraph() reads out of three environment variables. The two
 * meet in UserSceneGraph, which the second returns and the first takes beside the renderer. The
 * first table passes that value directly, so it does not depend on the environment; the second
 * sets the variables around each call.
 */
#include "app/platform/graphics/SceneGraphChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tests/support/ScopedEnv.h"

namespace tolvane::app::platform {
namespace {

using tolvane::testing::ScopedEnv;

TEST(SceneGraphChoiceTest, ASoftwareRasterizerGetsTheSoftwareBackendUnlessTheUserNamedAnother) {
    struct Case {
        // The name OpenGL reports for itself; nullopt stands for a machine where there is no
        // OpenGL to ask.
        std::optional<std::string_view> renderer;
        UserSceneGraph named;
        SceneGraphChoice expected;
    };
    constexpr std::string_view llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // The Radeon row carries "LLVM 15.0.6" just as llvmpipe does and still expects qtsOwn, so a
    // match on "LLVM" alone would take a real card for a software rasterizer. Without OpenGL the
    // software backend is chosen only when the user named nothing.
    for (const Case& c : {
             Case{llvmpipe, UserSceneGraph::none, SceneGraphChoice::softwareBackend},
             Case{"softpipe", UserSceneGraph::none, SceneGraphChoice::softwareBackend},
             Case{std::nullopt, UserSceneGraph::none, SceneGraphChoice::softwareBackend},
             Case{llvmpipe, UserSceneGraph::software, SceneGraphChoice::softwareBackend},
             Case{llvmpipe, UserSceneGraph::other, SceneGraphChoice::openGLOnSoftwareRasterizer},
             Case{std::nullopt, UserSceneGraph::software, SceneGraphChoice::qtsOwn},
             Case{std::nullopt, UserSceneGraph::other, SceneGraphChoice::qtsOwn},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", UserSceneGraph::none, SceneGraphChoice::qtsOwn},
             Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", UserSceneGraph::none,
                  SceneGraphChoice::qtsOwn},
             Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", UserSceneGraph::software, SceneGraphChoice::qtsOwn},
             Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", UserSceneGraph::other, SceneGraphChoice::qtsOwn},
         }) {
        EXPECT_EQ(chooseSceneGraph(c.renderer, c.named), c.expected)
            << c.renderer.value_or("(no OpenGL)") << ", named " << static_cast<int>(c.named);
    }
}

TEST(SceneGraphChoiceTest, TheEnvironmentNamesTheSoftwareAdaptationAnotherBackendOrNothing) {
    struct Case {
        std::optional<std::string> quick;
        std::optional<std::string> legacy;
        std::optional<std::string> rhi;
        UserSceneGraph expected;
    };
    const std::optional<std::string> unset;
    // An empty value counts as unset, and "software" outweighs an RHI backend named beside it.
    for (const Case& c : {
             Case{unset, unset, unset, UserSceneGraph::none},
             Case{"", "", "", UserSceneGraph::none},
             Case{"software", unset, unset, UserSceneGraph::software},
             Case{unset, "software", unset, UserSceneGraph::software},
             Case{"software", unset, "opengl", UserSceneGraph::software},
             Case{"rhi", unset, unset, UserSceneGraph::other},
             Case{unset, unset, "opengl", UserSceneGraph::other},
             Case{unset, unset, "vulkan", UserSceneGraph::other},
         }) {
        // Each case sets or clears all three variables, so one exported in the developer's shell
        // cannot change a result.
        const ScopedEnv quick("QT_QUICK_BACKEND", c.quick);
        const ScopedEnv legacy("QMLSCENE_DEVICE", c.legacy);
        const ScopedEnv rhi("QSG_RHI_BACKEND", c.rhi);
        EXPECT_EQ(userSceneGraph(), c.expected)
            << c.quick.value_or("-") << " " << c.legacy.value_or("-") << " " << c.rhi.value_or("-");
    }
}

}  // namespace
}  // namespace tolvane::app::platform
