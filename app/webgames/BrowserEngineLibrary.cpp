#include "app/webgames/BrowserEngineLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "app/platform/graphics/GlobalShareContext.h"
#include "app/platform/graphics/SoftwareRasterizerScene.h"

namespace tolvane::app::webgames {
namespace {

Q_LOGGING_CATEGORY(browserEngineLog, "tolvane.webgames.engine")

constexpr const char* kEngineLibraryName = "libtolvane_web_engine.so";

QString engineLibraryPath() {
    const QString beside =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kEngineLibraryName);
    if (QFileInfo::exists(beside)) return beside;
    return QStringLiteral(TOLVANE_WEB_ENGINE_BUILD_PATH);
}

BrowserEngineProfileMaker loadProfileMaker() {
    // The engine starts with its library; it cannot start without a context to share.
    platform::provideGlobalShareContext();
    // Never unloaded: the engine keeps threads and static state for the rest of the run.
    QLibrary library(engineLibraryPath());
    const auto maker = reinterpret_cast<BrowserEngineProfileMaker>(library.resolve(kBrowserEngineProfileMaker));
    if (maker == nullptr) qCWarning(browserEngineLog) << "the web engine cannot be loaded:" << library.errorString();
    return maker;
}

}  // namespace

void prepareForBrowserEngine() {
    // The windows draw with the software backend: the engine draws its pages on the processor, and its shared
    // context is made when its first page is about to show, not with the application object.
    if (platform::softwareBackendChosenBeforeApplication()) return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
}

std::unique_ptr<BrowserEngineProfile> makeBrowserEngineProfile(QObject* parent, const QString& folder,
                                                               const RequestBlocking& blocking) {
    static const BrowserEngineProfileMaker maker = loadProfileMaker();
    if (maker == nullptr) return nullptr;
    return std::unique_ptr<BrowserEngineProfile>(maker(parent, folder, blocking));
}

}  // namespace tolvane::app::webgames
