#include "app/webgames/BrowserEngineLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>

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
    // Never unloaded: the engine keeps threads and static state for the rest of the run.
    QLibrary library(engineLibraryPath());
    const auto maker = reinterpret_cast<BrowserEngineProfileMaker>(library.resolve(kBrowserEngineProfileMaker));
    if (maker == nullptr) qCWarning(browserEngineLog) << "the web engine cannot be loaded:" << library.errorString();
    return maker;
}

}  // namespace

void prepareForBrowserEngine() {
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
