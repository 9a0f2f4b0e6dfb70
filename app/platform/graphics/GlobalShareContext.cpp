#include "app/platform/graphics/GlobalShareContext.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QtGlobal>

// Qt has no public way to give a process the context every other one shares with after its application object: it
// makes that context itself in the application object when asked to beforehand (Qt::AA_ShareOpenGLContexts), at
// the price of an OpenGL context on the window's thread before the first frame, which a start on a machine without
// a graphics device waits for longest. This is the setter the application object calls then; QtGui exports it under
// its public symbol version Qt_6 and declares it only in a private header. Its signature is the one Qt 6 has had
// since 6.0: another major version stops the build here rather than calling a setter of another shape.
#if QT_VERSION_MAJOR != 6
#error "qt_gl_set_global_share_context is declared here as Qt 6 exports it"
#endif
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tolvane::app::platform {
namespace {

Q_LOGGING_CATEGORY(globalShareContextLog, "tolvane.platform.graphics")

}  // namespace

bool provideGlobalShareContext() {
    if (QOpenGLContext::globalShareContext() != nullptr) return true;
    // Kept for the rest of the run, as the one the application object makes is: the engine holds on to it.
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        qCWarning(globalShareContextLog) << "no OpenGL context can be made for the browser engine to share";
        delete context;
        return false;
    }
    qt_gl_set_global_share_context(context);
    // The setter is Qt's private one: that it took is checked through the public getter, never assumed.
    if (QOpenGLContext::globalShareContext() != context) {
        qCWarning(globalShareContextLog) << "the OpenGL context made for the browser engine to share was not taken";
        delete context;
        return false;
    }
    return true;
}

}  // namespace tolvane::app::platform
