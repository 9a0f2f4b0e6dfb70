#include "app/platform/graphics/SoftwareRasterizerScene.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <optional>
#include <utility>

#include "app/platform/process/SelfSetVariables.h"
#include "core/host/SoftwareRenderer.h"

Q_LOGGING_CATEGORY(softwareSceneLog, "tolvane.platform.graphics")

namespace tolvane::app::platform {

void fitSceneGraphToSoftwareRasterizer() {
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return;
    // The context the windows share, where there is one (the web engine asks for it), is asked rather than a
    // context made only for the question.
    std::optional<QOpenGLContext> own;
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (context == nullptr) {
        context = &own.emplace();
        if (!context->create()) return;
    }
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!context->makeCurrent(&surface)) return;
    const auto* renderer = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    const bool software = renderer != nullptr && host::isSoftwareRendererName(renderer);
    context->doneCurrent();
    if (!software) return;
    qCInfo(softwareSceneLog) << "software rasterizer" << renderer
                             << "- the scene graph renders on the window's thread with a small atlas and hinted text";
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    for (const auto& [name, value] : {std::pair{"QSG_RENDER_LOOP", "basic"}, std::pair{"QSG_ATLAS_WIDTH", "512"},
                                      std::pair{"QSG_ATLAS_HEIGHT", "512"}}) {
        setForThisProcessOnly(name, value);
    }
}

}  // namespace tolvane::app::platform
