/*
 * Draws the rows of the shot table one by one: a row first changes the shared store, then becomes
 * a small piece of QML source with initial properties and the models behind them, and is saved
 * through a window. The store and the page models are shared by the whole run, so the order of the
 * rows matters. Before the first row the run has to wait for the store's rescan, add the sample
 * content and fill the picture caches, since the rows are drawn from what is there by then.
 */
#include "app/shots/StudioShotRenderer.h"

#include <QDir>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

#include <chrono>
#include <memory>
#include <set>
#include <vector>

#include "app/about/AboutFacts.h"
#include "app/artwork/LocalArtwork.h"
#include "app/artwork/SteamArtwork.h"
#include "app/home/HomeDashboardModel.h"
#include "app/input/LauncherInputSettings.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/librarypage/LibraryModel.h"
#include "app/shell/HomePageInputs.h"
#include "app/shell/LibraryPageInputs.h"
#include "app/shell/PageModels.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/shots/ShotCapture.h"
#include "app/shots/ShotLines.h"
#include "app/shots/ShotTable.h"
#include "app/shots/ShowcaseGame.h"
#include "app/shots/ThemeSwitch.h"
#include "app/store/TolvaneStore.h"
#include "app/tutorial/SetupTour.h"
#include "app/tutorial/TourFactory.h"

Q_LOGGING_CATEGORY(shotRendererLog, "tolvane.shots.renderer")

namespace tolvane::app::shots {

bool StudioShotRenderer::hasStarted_ = false;

namespace {

// Guards the wait for the store's first rescan against a scan that never ends; the shots are drawn either way.
constexpr std::chrono::seconds kBootstrapLimit{120};
constexpr const char* kCountdownGame = "Red Dead Redemption 2";
constexpr const char* kQuickMenuGame = "Need for Speed Underground 2";

// The upcast makes QVariant::fromValue store a plain QObject*, whatever the model's own class is.
QObject* object(QObject* value) { return value; }

// Runs a local event loop until the store reports its refresh, with the connection made before
// bootstrap() so that an early signal is not missed.
void awaitBootstrap(TolvaneStore& store) {
    QEventLoop loop;
    bool finished = false;
    const QMetaObject::Connection done = QObject::connect(&store, &TolvaneStore::refreshFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        qCWarning(shotRendererLog) << "the store's first rescan did not end; drawing what is there";
        loop.quit();
    });
    store.bootstrap();
    // The signal may already have come during bootstrap(). Quitting a loop that is not running yet
    // has no effect, so exec() would then sit out the full 120 seconds.
    if (!finished) {
        limit.start(kBootstrapLimit);
        loop.exec();
    }
    // The lambda refers to this function's locals, so it must not be called by a later refresh.
    QObject::disconnect(done);
}

// Asks for every picture a page may show, so the caches hold them before the first shot.
void fillArtworkCaches(TolvaneStore& store) {
    // A set, so a game both in the library and in the playtime records is asked for once.
    std::set<std::uint32_t> appIDs;
    for (const SteamGame& game : store.steamLibrary()->games()) appIDs.insert(game.appID);
    for (const auto& [appID, record] : store.steamAccount()->steamPlaytime()) {
        if (record.playtimeMinutes > 0) appIDs.insert(appID);
    }
    for (const std::uint32_t appID : appIDs) {
        artwork::SteamArtwork::hero(appID);
        artwork::SteamArtwork::header(appID);
        artwork::SteamArtwork::capsule(appID);
        artwork::SteamArtwork::icon(appID);
    }
    for (const importer::ImportedGame& game : store.importedGames()) {
        kit::buildPack(game, false);
        artwork::resolveArtwork(QString::fromStdString(game.targetPath),
                                QString::fromStdString(game.workingDirectory.value_or(std::string())), false);
    }
}

// One shot's page: its component, the properties it is made with and the models it needs while it is drawn.
struct ShotPageParts {
    QString source;
    QVariantMap properties;
    // Owns the objects `properties` points to with raw pointers, so the parts have to live until
    // the shot is saved.
    std::vector<std::unique_ptr<QObject>> models;
};

// The shot's starting state of the pages that take one: the home gallery and shelf, the library filter, the consoles
// tab. The other pages keep the models the run was given.
void startShellPagesAt(PageModels& models, const ShellFrameFields& fields) {
    // The factories hold their own copy of the fields, so they do not depend on the row when the
    // page is made.
    models.add(StudioSection::home, [fields](TolvaneStore& given) {
        return new home::HomeDashboardModel(home::homeInputs(given), fields.fullPageHomeGallery, fields.homeFilter);
    });
    models.add(StudioSection::library, [fields](TolvaneStore& given) {
        return new LibraryModel(libraryInputs(given), fields.libraryFilter.value_or(LibraryFilter::all));
    });
    models.add(StudioSection::consoles, [fields](TolvaneStore& given) {
        auto model = makeConsolesWorkspaceModel(given);
        model->setActiveTab(QString::fromLatin1(fields.consoleTab));
        // Gives up ownership, so the caller receives the model just as it does from the `new` in
        // the other two factories.
        return model.release();
    });
}

ShotPageParts pageParts(const ShotRow& row, TolvaneStore& store, PageModels& pageModels) {
    ShotPageParts parts;
    switch (row.page) {
    case ShotPage::shellFrame: {
        startShellPagesAt(pageModels, row.frame);
        parts.source = QStringLiteral("import Tolvane.Shots\nStudioShotShellFrame {}\n");
        parts.properties = {{QStringLiteral("store"), QVariant::fromValue(object(&store))},
                            {QStringLiteral("section"), rawText(row.frame.section)},
                            {QStringLiteral("pageModels"), QVariant::fromValue(object(&pageModels))},
                            {QStringLiteral("showShowcaseCountdown"), row.frame.showShowcaseCountdown}};
        break;
    }
    case ShotPage::gameDetail: {
        const ShowcaseGame game =
            chooseShowcaseGame(store.steamLibrary()->games(), store.steamAccount()->steamAchievements(),
                               store.steamAccount()->steamAppInfo());
        auto library = std::make_unique<LibraryModel>(libraryInputs(store), LibraryFilter::all);
        library->detail()->show(QVariant::fromValue(game.appID), game.title);
        parts.source = QStringLiteral("import Tolvane.Library\nSteamGameDetailModal {}\n");
        parts.properties = {{QStringLiteral("detail"), QVariant::fromValue(object(library->detail()))},
                            {QStringLiteral("actions"), QVariant::fromValue(object(&store))}};
        // Moving the unique_ptr leaves the model at its address, so the detail pointer already in
        // the properties stays good. The whole library model is kept because the detail comes from
        // it.
        parts.models.push_back(std::move(library));
        break;
    }
    case ShotPage::gamerProfile:
        parts.source = QStringLiteral("import Tolvane.Profile\nGamerProfileView {}\n");
        parts.properties = {{QStringLiteral("model"), QVariant::fromValue(object(store.gamerProfile()))},
                            {QStringLiteral("isVerifying"), false}};
        break;
    case ShotPage::quickMenu:
        parts.source = QStringLiteral("import Tolvane.Shots\nQuickMenuShot {}\n");
        parts.properties = {{QStringLiteral("gameTitle"), QString::fromLatin1(kQuickMenuGame)},
                            {QStringLiteral("shortcut"), store.fullScreen()->shortcutText()}};
        break;
    case ShotPage::settings: {
        auto settings = makeSettingsWindowModel(store);
        parts.source = QStringLiteral("import Tolvane.Shell\nSettingsView {}\n");
        parts.properties = {{QStringLiteral("model"), QVariant::fromValue(object(settings.get()))}};
        parts.models.push_back(std::move(settings));
        break;
    }
    case ShotPage::tour: {
        // The last argument is a callback that does nothing, so the tour calling it changes
        // nothing in the run.
        auto tour = std::make_unique<tutorial::SetupTour>(
            *store.optimizer(), tutorial::tourLaunchOf(*store.gameLauncher()), *store.steamLibrary(),
            input::LauncherInputSettings::shared(), *store.hudSettings(), row.tourStep, std::string(),
            tutorial::TourFacts::system(), [] {});
        parts.source = QStringLiteral("import Tolvane.Tutorial\nTutorialView {}\n");
        parts.properties = {{QStringLiteral("tour"), QVariant::fromValue(object(tour.get()))},
                            {QStringLiteral("artworkStore"), QVariant::fromValue(object(store.customArtwork()))},
                            {QStringLiteral("offlineBadges"), QVariant::fromValue(object(store.offlineBadges()))}};
        parts.models.push_back(std::move(tour));
        break;
    }
    case ShotPage::about: {
        auto facts = std::make_unique<about::AboutFacts>();
        parts.source = QStringLiteral("import Tolvane.About\nLegalAndAboutView {}\n");
        parts.properties = {{QStringLiteral("facts"), QVariant::fromValue(object(facts.get()))},
                            {QStringLiteral("tourAvailable"), true},
                            {QStringLiteral("copiedNotice"), false}};
        parts.models.push_back(std::move(facts));
        break;
    }
    }
    return parts;
}

// Cancelling comes before the section change and seeding after it. A row that names no section
// leaves the store's selection as it stands, and one with another countdown value touches no
// countdown.
void applyStoreSteps(const ShotRow& row, TolvaneStore& store) {
    if (row.countdown == CountdownStep::cancel) store.launchCountdown()->cancel();
    if (row.selectSection) store.setSelectedSection(*row.selectSection);
    if (row.countdown == CountdownStep::seedShowcase)
        store.launchCountdown()->seedShowcaseForShots(QString::fromLatin1(kCountdownGame));
}

}  // namespace

int StudioShotRenderer::renderAll(const QString& folder, TolvaneStore& store, PageModels& pageModels,
                                  QQmlEngine& engine, ShotLines& lines) {
    if (hasStarted_) return 0;
    // Set before any work, because the waiting below runs an event loop: a second call arriving
    // from there returns at once too.
    hasStarted_ = true;
    // Both holders need a name and have to last until the function returns; a dropped result would
    // release the property at once. A null one is only logged, and the run goes on.
    const std::unique_ptr<QObject> noEntrance =
        holdThemeProperty(engine, QStringLiteral("disableEntranceAnimations"), true);
    const std::unique_ptr<QObject> realScrollViews =
        holdThemeProperty(engine, QStringLiteral("disableScrollViewsForSnapshot"), false);

    const QDir output(folder);
    if (!QDir().mkpath(folder)) qCWarning(shotRendererLog) << "cannot create the shot folder";

    // Switched on before the bootstrap and off after the last shot, so the countdown is in this
    // mode for the rescan as well.
    store.launchCountdown()->setDrawingShots(true);
    awaitBootstrap(store);
    store.prepareShowcaseDataForShots();
    // Reads the store's game lists, so it follows the rescan and the sample content.
    fillArtworkCaches(store);
    store.syncPrebuiltMetadataForShots();

    int notSaved = 0;
    for (const ShotRow& row : shotTable()) {
        applyStoreSteps(row, store);
        // Declared before the component, so it is destroyed after it and the models are still
        // there while the component goes.
        ShotPageParts parts = pageParts(row, store, pageModels);
        QQmlComponent component(&engine);
        component.setData(parts.source.toUtf8(), QUrl());
        // A failed shot is counted and the loop goes on: 2 failures among 27 rows return 2, with
        // the other 25 saved.
        if (!saveViaWindow(component, parts.properties, row.size, row.scheme,
                           output.filePath(QString::fromLatin1(row.fileName)), lines))
            ++notSaved;
        engine.collectGarbage();
    }
    store.launchCountdown()->setDrawingShots(false);
    lines.done(folder);
    return notSaved;
}

}  // namespace tolvane::app::shots
