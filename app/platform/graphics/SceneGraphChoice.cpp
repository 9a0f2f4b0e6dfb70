#include "app/platform/graphics/SceneGraphChoice.h"

#include <cstdlib>
#include <string_view>

#include "core/host/SoftwareRenderer.h"

namespace tolvane::app::platform {

SceneGraphChoice chooseSceneGraph(std::optional<std::string_view> openGLRenderer, UserSceneGraph named) {
    // Without any OpenGL the OpenGL scene graph could draw nothing at all; what the user named stands untouched.
    if (!openGLRenderer)
        return named == UserSceneGraph::none ? SceneGraphChoice::softwareBackend : SceneGraphChoice::qtsOwn;
    if (!host::isSoftwareRendererName(*openGLRenderer)) return SceneGraphChoice::qtsOwn;
    return named == UserSceneGraph::other ? SceneGraphChoice::openGLOnSoftwareRasterizer
                                          : SceneGraphChoice::softwareBackend;
}

UserSceneGraph userSceneGraph() {
    const auto value = [](const char* name) {
        const char* set = std::getenv(name);
        return std::string_view(set != nullptr ? set : "");
    };
    // Qt reads the adaptation first: a software one draws whatever graphics API is named besides.
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"}) {
        if (value(name) == "software") return UserSceneGraph::software;
    }
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
        if (!value(name).empty()) return UserSceneGraph::other;
    }
    return UserSceneGraph::none;
}

}  // namespace tolvane::app::platform
