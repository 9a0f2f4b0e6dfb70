/*
 * Builds the main window's QML engine over the store and feeds it opened files. The constructor
 * registers the page factories, prepares the engine and sets the root properties; show() then
 * loads the window. The first swapped frame sets the shown flag, which opens the way for files
 * parked in OpenedFiles to reach the store.
 */
#include "app/shell/StudioShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQuickWindow>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/SteamArtFetchProvider.h"
#include "app/emulation/ZentarisCanvas.h"
#include "app/home/HomeDashboardModel.h"
#include "app/librarypage/LibraryModel.h"
#include "app/paths/Paths.h"
#include "app/shell/HomePageInputs.h"
#include "app/shell/LibraryPageInputs.h"
#include "app/shell/OpenedFiles.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"

Q_LOGGING_CATEGORY(shellLog, "tolvane.shell")

namespace tolvane::app {

void addStudioPageModels(PageModels& models) {
    // The factories give up ownership with release() or a plain new, because PageModels::create
    // passes the bare pointer on to QML.
    models.add(StudioSection::benchmark, [](TolvaneStore& given) { return makeBenchmarkStudioModel(given).release(); });
    models.add(StudioSection::telemetry,
               [](TolvaneStore& given) { return makeTelemetryWorkspaceModel(given).release(); });
    models.add(StudioSection::engines, [](TolvaneStore& given) { return makeEnginesWorkspaceModel(given).release(); });
    models.add(StudioSection::consoles,
               [](TolvaneStore& given) { return makeConsolesWorkspaceModel(given).release(); });
    models.add(StudioSection::diagnostics,
               [](TolvaneStore& given) { return makeDiagnosticsModel(given, Paths::lastLaunchLog()).release(); });
    models.add(StudioSection::input, [](TolvaneStore& given) { return makeInputStudioModel(given).release(); });
    models.add(StudioSection::home, [](TolvaneStore& given) {
        return new home::HomeDashboardModel(home::homeInputs(given), false, home::ShelfFilter::all);
    });
    models.add(StudioSection::library,
               [](TolvaneStore& given) { return new LibraryModel(libraryInputs(given), LibraryFilter::all); });
    models.add(StudioSection::remote, [](TolvaneStore& given) { return makeRemoteStreamingModel(given).release(); });
}

void prepareStudioEngine(QQmlEngine& engine) {
    // The consoles page draws the emulation host's frames with its canvas item.
    emulation::ZentarisCanvas::registerQmlType();
    // Must come before show() loads the window, whose import of Tolvane.Shell is looked up along
    // this path.
    engine.addImportPath(StudioShell::qmlImportFolder());
    // The engine takes ownership of both providers.
    engine.addImageProvider(QLatin1String(artwork::ArtImageProvider::kName), new artwork::ArtImageProvider);
    engine.addImageProvider(QLatin1String(artwork::SteamArtFetchProvider::kName), new artwork::SteamArtFetchProvider);
}

StudioShell::StudioShell(TolvaneStore& store, QObject* parent)
    : QObject(parent),
      store_(store),
      pageModels_(store),
      settingsModel_(makeSettingsWindowModel(store)),
      tourFactory_(makeTourFactory(store)) {
    // Registered in the constructor, so a factory added later through pageModels() for one of
    // these sections replaces the one set here.
    addStudioPageModels(pageModels_);
    prepareStudioEngine(engine_);
    // These reach the root object only if set before it is created in show(). They are bare
    // pointers to members and the store; the engine is declared after those members, so it is
    // destroyed before them.
    engine_.setInitialProperties(
        {{QStringLiteral("store"), QVariant::fromValue(static_cast<QObject*>(&store_))},
         {QStringLiteral("pageModels"), QVariant::fromValue(static_cast<QObject*>(&pageModels_))},
         {QStringLiteral("aboutFacts"), QVariant::fromValue(static_cast<QObject*>(&aboutFacts_))},
         {QStringLiteral("settingsModel"), QVariant::fromValue(static_cast<QObject*>(settingsModel_.get()))},
         {QStringLiteral("tourFactory"), QVariant::fromValue(static_cast<QObject*>(tourFactory_.get()))}});
    // Files may be opened from another thread; the queued connection runs the drain in the shell's
    // own thread.
    connect(&OpenedFiles::shared(), &OpenedFiles::opened, this, &StudioShell::drainOpenedFiles, Qt::QueuedConnection);
}

QString StudioShell::qmlImportFolder() {
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/tolvane/qml"));
    // An installed module folder wins over the one compiled in.
    if (QFileInfo::exists(installed)) return QDir::cleanPath(installed);
    return QStringLiteral(TOLVANE_QML_DIR);
}

bool StudioShell::show() {
    // Without a remote address the window is built synchronously, before this returns.
    engine_.loadData(QByteArrayLiteral("import Tolvane.Shell\nMainWindow { visible: true }\n"));
    // Null both when loading left no root object and when the root is not a window.
    auto* window = qobject_cast<QQuickWindow*>(this->window());
    if (window == nullptr) return false;
    firstFrame_ = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            // Several frames may be swapped before the first queued call runs, and calls already
            // queued still arrive after the disconnect, so the flag lets just one through.
            if (shown_) return;
            shown_ = true;
            disconnect(firstFrame_);
            qCInfo(shellLog) << "first frame shown";
            // Has to follow the setting of the flag, since the drain returns at once without it.
            drainOpenedFiles();
            emit firstFrameShown();
        },
        Qt::QueuedConnection);
    return true;
}

QObject* StudioShell::window() const {
    const QList<QObject*> roots = engine_.rootObjects();
    return roots.isEmpty() ? nullptr : roots.first();
}

void StudioShell::drainOpenedFiles() {
    // Files that arrive before the content is shown wait in the buffer for the first drain.
    if (!shown_) return;
    const QList<QUrl> urls = OpenedFiles::shared().drain();
    // Two arrivals in quick succession queue two drains: the first takes both lists, the second
    // finds nothing and must not trouble the store.
    if (!urls.isEmpty()) store_.handleIncomingExternalFiles(urls, true);
}

}  // namespace tolvane::app
