#include "app/platform/graphics/SoftwareRasterizerScene.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <optional>
#include <string>
#include <utility>

#include "app/platform/graphics/SceneGraphChoice.h"
#include "app/platform/process/SelfSetVariables.h"

Q_LOGGING_CATEGORY(softwareSceneLog, "tolvane.platform.graphics")

namespace tolvane::app::platform {
namespace {

// The browser engine draws its pages on the processor, as it does of itself on the software backend: its own GPU
// thread, drawing through the same software rasterizer as the window, now and then crashed inside the rasterizer
// (once in twelve walks of the whole window). A choice about the engine's GPU in the user's own flags stands.
void drawWebPagesOnTheProcessor() {
    constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    constexpr char kDrawOnProcessor[] = "--disable-gpu";
    const QByteArray flags = qgetenv(kFlags);
    if (flags.isEmpty()) {
        setForThisProcessOnly(kFlags, kDrawOnProcessor);
    } else if (!flags.contains("-gpu")) {
        qputenv(kFlags, flags + ' ' + kDrawOnProcessor);
    }
}

// The renderer string of the machine's OpenGL; none when no context can be made or made current.
std::optional<std::string> openGLRendererName() {
    // The context the windows share, where there is one (the web engine asks for it), is asked rather than a
    // context made only for the question.
    std::optional<QOpenGLContext> own;
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (context == nullptr) {
        context = &own.emplace();
        if (!context->create()) return std::nullopt;
    }
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!context->makeCurrent(&surface)) return std::nullopt;
    const auto* renderer = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    std::optional<std::string> name;
    if (renderer != nullptr) name = renderer;
    context->doneCurrent();
    return name;
}

void fitOpenGLToSoftwareRasterizer() {
    for (const auto& [name, value] : {std::pair{"QSG_RENDER_LOOP", "basic"}, std::pair{"QSG_ATLAS_WIDTH", "512"},
                                      std::pair{"QSG_ATLAS_HEIGHT", "512"}}) {
        setForThisProcessOnly(name, value);
    }
    drawWebPagesOnTheProcessor();
}

// Whether the machine has a device OpenGL can draw with: a render node of the kernel's graphics drivers (Mesa draws
// through one and through nothing else; a display-only device such as simpledrm has none), or NVIDIA's own driver.
// Without one, OpenGL can only be a rasterizer that draws on the processor. Looked at in the device folder, which
// loads no OpenGL library.
bool machineHasGraphicsDevice() {
    if (QFileInfo::exists(QStringLiteral("/dev/nvidiactl"))) return true;
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

bool& chosenBeforeApplication() {
    static bool chosen = false;
    return chosen;
}

}  // namespace

bool chooseSoftwareBackendBeforeApplication() {
    if (userSceneGraph() != UserSceneGraph::none) return false;
    if (machineHasGraphicsDevice()) return false;
    qCInfo(softwareSceneLog).noquote() << "software rasterizer (no graphics device to draw with) - the windows draw "
                                          "with the software backend and hinted text";
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    chosenBeforeApplication() = true;
    return true;
}

bool softwareBackendChosenBeforeApplication() {
    // A later choice of another backend (a test's) takes the early one back.
    return chosenBeforeApplication() && QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

void fitSceneGraphToSoftwareRasterizer() {
    if (softwareBackendChosenBeforeApplication()) return;
    // Qt answers OpenGL here for its default adaptation, the software one named in the environment included.
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return;
    const std::optional<std::string> renderer = openGLRendererName();
    const QString rendererText = renderer ? QString::fromStdString(*renderer) : QStringLiteral("(no OpenGL)");
    const UserSceneGraph named = userSceneGraph();
    switch (chooseSceneGraph(renderer, named)) {
    case SceneGraphChoice::qtsOwn: return;
    case SceneGraphChoice::softwareBackend:
        qCInfo(softwareSceneLog).noquote()
            << "software rasterizer" << rendererText << "- the windows draw with the software backend and hinted text";
        if (named == UserSceneGraph::none) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        break;
    case SceneGraphChoice::openGLOnSoftwareRasterizer:
        qCInfo(softwareSceneLog).noquote()
            << "software rasterizer" << rendererText
            << "- OpenGL as asked, rendered on the window's thread with a small atlas and hinted text";
        fitOpenGLToSoftwareRasterizer();
        break;
    }
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

}  // namespace tolvane::app::platform
