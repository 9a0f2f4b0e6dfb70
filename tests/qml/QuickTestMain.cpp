// Runs the Qt Quick tests of one folder with the project's QML modules on the import path. Any warning printed
// while the tests run fails the run: a QML warning is a defect even when every assertion holds.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <atomic>
#include <cstdio>

#include "app/about/AboutFacts.h"
#include "app/emulation/ZentarisCanvas.h"
#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/qml/ArtworkFixtures.h"
#include "tests/qml/ConsolesFixtures.h"
#include "tests/qml/TourFixtures.h"
#ifdef TOLVANE_QML_WEB_ENGINE
#include "app/webgames/BrowserEngineLibrary.h"
#include "app/webgames/WebViewHost.h"
#include "tests/app/support/LoopbackWebEngine.h"
#include "tests/qml/WebGamesFixtures.h"
#endif

namespace {

std::atomic<int> warningCount{0};
QtMessageHandler defaultHandler = nullptr;

void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) ++warningCount;
    defaultHandler(type, context, message);
}

}  // namespace

class QmlTestSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral(TOLVANE_QML_IMPORT_DIR));
        // The design's controls are the Basic style's, whose theme gives them the colours the design leaves to it (a
        // slider's and a switch's knob and track). The theme is made when the style is first imported. In the
        // studio that is before its window; a test's window is made before its file is read, and its controls took
        // the theme's colours or the application's defaults, whichever came first.
        QQmlComponent basicStyle(engine);
        basicStyle.setData("import QtQuick.Controls.Basic\nControl {}", QUrl());
        delete basicStyle.create();
        ArtworkFixtures::install(*engine);
        ConsolesFixtures::install(*engine);
        TourFixtures::install(*engine);
        tolvane::app::emulation::ZentarisCanvas::registerQmlType();
        // The about page's facts of a build configured without a version and a build number.
        static tolvane::app::about::AboutFacts unversionedBuild{std::string(), std::string()};
        qmlRegisterSingletonInstance("Tolvane.AboutFixtures", 1, 0, "UnversionedBuild", &unversionedBuild);
#ifdef TOLVANE_QML_WEB_ENGINE
        WebGamesFixtures::install(*engine);
        tolvane::app::webgames::WebViewHost::registerQmlType();
#endif
    }
};

int main(int argc, char** argv) {
    // The tests never see the user's data: HOME and the XDG folders point into a private temporary tree.
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("HOME", home.path().toLocal8Bit());
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = home.filePath(QString::fromLatin1(variable));
            QDir().mkpath(folder);
            qputenv(variable, folder.toLocal8Bit());
        }
    }
    // Qt warns when the runtime folder is missing; a private one keeps that out of the count.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    defaultHandler = qInstallMessageHandler(countWarnings);
#ifdef TOLVANE_QML_WEB_ENGINE
    tolvane::testing::keepWebEngineOnLoopback();
    // The web games' views share the window's graphics contexts, as the studio sets up before its application.
    tolvane::app::webgames::prepareForBrowserEngine();
#endif
    // The charts draw through Graphics View, which needs the widgets' application object.
    QApplication application(argc, argv);
    // The scene graph as the studio sets it up on the machine's renderer: on OpenGL over a software rasterizer (Xvfb's
    // llvmpipe) it renders on the window's thread with a small atlas and hinted text.
    tolvane::app::platform::fitSceneGraphToSoftwareRasterizer();
#ifdef TOLVANE_QML_WEB_ENGINE
    // The engine's QML module notes three of its own types as it registers them (Qt 6.4); the notes say nothing
    // about the project's files, so the module is registered before warnings count.
    {
        const QtMessageHandler counting = qInstallMessageHandler(defaultHandler);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport QtWebEngine\nQtObject {}\n", QUrl());
        delete component.create();
        qInstallMessageHandler(counting);
    }
#endif
    // The art views' downloads, and every other outside address, never reach the internet: a test that wants some
    // serves them on the loopback.
    tolvane::testing::pointOutsideAddressesNowhere();
    QmlTestSetup setup;
    const int status = quick_test_main_with_setup(argc, argv, "qml_tests", nullptr, &setup);
    TourFixtures::releaseInstalled();
    ConsolesFixtures::releaseInstalled();
    if (warningCount > 0) {
        std::fprintf(stderr, "FAIL: %d warning(s) were printed during the QML tests\n", warningCount.load());
        return 1;
    }
    return status;
}

#include "QuickTestMain.moc"
