#pragma once

#include <optional>
#include <string_view>

namespace tolvane::app::platform {

// The scene graph backend the user named in the environment, if any.
enum class UserSceneGraph {
    none,
    // QT_QUICK_BACKEND (or its older name QMLSCENE_DEVICE) is "software".
    software,
    // Any other backend or graphics API named (QT_QUICK_BACKEND, QMLSCENE_DEVICE, QSG_RHI_BACKEND).
    other,
};

// Which scene graph the studio's windows draw with, decided before the first window from what the machine's
// OpenGL is and what the user asked for.
enum class SceneGraphChoice {
    // A graphics device draws, or there is no OpenGL and the user named a backend: Qt's own choice stands.
    qtsOwn,
    // Qt Quick's software backend: on a rasterizer that draws on the processor, OpenGL redraws the whole window
    // for every frame of the smallest animation, while the software backend repaints only what changed.
    softwareBackend,
    // The user asked for OpenGL on a software rasterizer: theirs stands, set up to cost that rasterizer less.
    openGLOnSoftwareRasterizer,
};

// `openGLRenderer` is the renderer string (GL_RENDERER) of the machine's OpenGL, none when no OpenGL context could
// be made.
SceneGraphChoice chooseSceneGraph(std::optional<std::string_view> openGLRenderer, UserSceneGraph named);

// What this process's environment names.
UserSceneGraph userSceneGraph();

}  // namespace tolvane::app::platform
