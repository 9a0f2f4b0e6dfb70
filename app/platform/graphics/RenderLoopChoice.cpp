/*
 * Asks the machine's OpenGL for its renderer name through a context made only for that question,
 * and sets QSG_RENDER_LOOP when the name is a software rasterizer's; each earlier return leaves
 * the environment as it was.
 */
#include "app/platform/graphics/RenderLoopChoice.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <string_view>

#include "core/host/SoftwareRenderer.h"

Q_LOGGING_CATEGORY(renderLoopLog, "tolvane.platform.graphics")

namespace tolvane::app::platform {

void preferWindowThreadRenderingOnSoftwareRasterizer() {
    if (qEnvironmentVariableIsSet("QSG_RENDER_LOOP")) return;
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return;
    QOpenGLContext context;
    if (!context.create()) return;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    // A context can only be made current on a surface, and glGetString needs a current context;
    // the surface takes the context's format so that the two match.
    surface.create();
    if (!context.makeCurrent(&surface)) return;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // A null name counts as no software rasterizer, so the log line below never streams a null
    // pointer.
    const bool software = renderer != nullptr && host::isSoftwareRendererName(renderer);
    context.doneCurrent();
    if (!software) return;
    qCInfo(renderLoopLog) << "software rasterizer" << renderer << "- the scene graph renders on the window's thread";
    qputenv("QSG_RENDER_LOOP", "basic");
}

}  // namespace tolvane::app::platform
