#include "app/shell/StudioMain.h"

#include <QtQml/qqml.h>
#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/about/AppVersion.h"
#include "app/crossover/RuntimeHost.h"
#include "app/host/HostFacts.h"
#include "app/icons/ImageAssets.h"
#include "app/platform/graphics/FontDatabaseReading.h"
#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/platform/memory/FreedHeap.h"
#include "app/platform/power/SleepWatch.h"
#include "app/platform/signals/QuitSignals.h"
#include "app/settings/SettingsFile.h"
#include "app/shell/OpenedFiles.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/StudioShell.h"
#include "app/shell/startup/StartupRoutine.h"
#include "app/shell/startup/StudioStartup.h"
#include "app/store/TolvaneStore.h"
#include "app/threads/Background.h"
#include "app/threads/Quitting.h"

Q_LOGGING_CATEGORY(studioLog, "tolvane.shell.start")

namespace tolvane::app {

namespace {

// How long after the start-up's work the heap's free pages go back: the first page's pictures arrive meanwhile.
constexpr std::chrono::seconds kStartSettles{2};

}  // namespace

int runStudio(int argc, char** argv, const StudioExtension& extension) {
    // The renderer is looked at while the application object and its window system start, not after them.
    startReadingRenderer();
    // Decided before the extensions settle what they need of the application object, which depends on it.
    platform::chooseSoftwareBackendBeforeApplication();
    if (extension.beforeApplication) extension.beforeApplication();
    // The charts of the performance pages draw through Graphics View, which needs the widgets' application object.
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationName(
        QString::fromUtf8(kApplicationName.data(), static_cast<qsizetype>(kApplicationName.size())));
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(kApplicationVersion.data(), static_cast<qsizetype>(kApplicationVersion.size())));
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvane-studio"));
    // The quit begins before anything else that runs at quit: downloads, lookups, a launch waiting for Steam and a
    // bottle being made give up while the last play time and the queued writes are saved.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application, [] {
        beginQuitting();
        // The background pool's queue is dropped: what waits there never starts.
        backgroundPool().clear();
        // The windows go at once: what runs at quit is no reason to keep them on screen.
        for (QWindow* window : QGuiApplication::topLevelWindows()) window->hide();
    });
    // A session's or a user's request to stop ends the event loop the normal way, so queued writes still land.
    platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &platform::QuitSignals::quitRequested, &application, [](int signalNumber) {
        beginQuitting();
        qCInfo(studioLog) << "quitting on signal" << signalNumber;
        QCoreApplication::exit(0);
    });

    const QList<QUrl> urls = urlsFromArguments(application.arguments().mid(1), QDir::currentPath());
    SingleInstance instance(SingleInstance::socketNameForUser());
    if (instance.handOver(urls)) return 0;
    if (!instance.listen()) {
        // Another start won the race for the socket: it is the running instance now.
        if (instance.handOver(urls)) return 0;
        qCWarning(studioLog) << "cannot listen on" << instance.socketName() << "- later starts open a second window";
    }
    // The fonts are read while the store and the window's types are made, rather than when the first text asks.
    platform::startReadingFontDatabase();
    OpenedFiles::shared().open(urls);
    Defaults::setAsideDamagedSettingsFile();
    platform::fitSceneGraphToSoftwareRasterizer();

    applyApplicationIconFromAssets();
    QThreadPool::globalInstance()->setExpiryTimeout(kIdleWorkerMilliseconds);
    // The mirror of CrossOver's runtime tree is built or repaired in the background; nothing waits for it.
    QThreadPool::globalInstance()->start([] { CrossOverEngine::prepareTolvaneRuntimeHost(); });

    TolvaneStore store;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &store, &TolvaneStore::flushWrites);
    const platform::SleepWatch sleepWatch([&store] { store.playtime()->checkpoint(true); });

    StudioShell shell(store);
    if (extension.attach) extension.attach(store, shell.pageModels());
    if (!shell.show()) return 1;
    QObject::connect(&instance, &SingleInstance::received, &shell, [&shell](const QList<QUrl>& handed) {
        OpenedFiles::shared().open(handed);
        if (auto* window = qobject_cast<QQuickWindow*>(shell.window())) {
            if (window->visibility() == QWindow::Minimized) window->showNormal();
            window->raise();
            window->requestActivate();
        }
    });
    // The window's start-up routine: automation modes, the bootstrap, then the automatic launch or the tour.
    startup::StartupRoutine startupRoutine(startup::studioStartupServices(store));
    QObject::connect(&shell, &StudioShell::firstFrameShown, &startupRoutine, [&startupRoutine] {
        startupRoutine.run(startup::AutomationSettings::fromProcessEnvironment(), startup::tutorialCompleted());
    });
    // The start built and dropped much (the pages' compilation, the first rescan's reading): what it freed is
    // handed back rather than held for as long as the window stays open.
    QObject::connect(&startupRoutine, &startup::StartupRoutine::finished, &application,
                     [] { QTimer::singleShot(kStartSettles, &platform::returnFreedHeapToSystem); });
    const int status = QGuiApplication::exec();
    // A start from now on becomes the running instance instead of handing its files to one that is quitting.
    instance.stopListening();
    // What the quit's own steps queued (the play time's last write among them) is on disk before the end.
    store.flushWrites();
    if (!waitForQuitHolds()) qCWarning(studioLog) << "quitting while work that holds the quit is still under way";
    // Nothing else is waited for. Taking the objects down would wait for every thread still at work: a machine
    // scan, a download's host lookup in the resolver (the application object's end waits for each), a tool that
    // returns when its game ends; and it would run their finalisers under those threads. The process ends here.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace tolvane::app
