/*
 * Builds the models behind the settings window and the workspace pages from one store. The
 * factories pass the store's parts into a new model and hand its ownership to the caller; nothing
 * is kept here. Where a model needs the store itself, it gets callbacks that capture the store by
 * reference and ask it at the moment of the call, so the store must outlive the models. Some
 * models are also connected to store signals, so that they look again when a rescan ends or an
 * engine fact changes.
 */
#include "app/shell/WorkspacePageModels.h"

#include "app/profile/TolvaneProfileManager.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

// The choice about the profile part is made once, here: without a profile manager the pointer
// stays null and is passed on as null, and a manager that appears later does not reach a model
// already built.
std::unique_ptr<SettingsWindowModel> makeSettingsWindowModel(TolvaneStore& store) {
    std::unique_ptr<gamer::ProfileVaultSettings> profile;
    if (store.profileManager() != nullptr) {
        profile = std::make_unique<gamer::ProfileVaultSettings>(
            *store.profileManager(), store.gamerProfile(),
            gamer::ProfileVaultActions{.levelStatus = [&store] { return store.gamerLevelStatus(); },
                                       .backupAllSaves = [&store] { store.backupAllSavesToVaultNow(); },
                                       .showGamerProfile = [&store] { store.setShowGamerProfile(true); }});
    }
    return std::make_unique<SettingsWindowModel>(*store.inputSettings(), *store.fullScreen(), *store.hudSettings(),
                                                 std::move(profile));
}

std::unique_ptr<input::InputStudioModel> makeInputStudioModel(TolvaneStore& store) {
    // The last argument is a question, not a value: the Steam fact is read from the store when the
    // model asks, so a rescan that changes it needs no new model.
    auto model =
        std::make_unique<input::InputStudioModel>(*store.controllerMonitor(), *store.inputSettings(), *store.machine(),
                                                  [&store] { return store.wineFacts().steamInBottle; });
    // With the model as receiver, Qt drops the connection when the model is destroyed, so the
    // store can outlive the page and go on emitting.
    QObject::connect(&store, &TolvaneStore::refreshFinished, model.get(), &input::InputStudioModel::checkSteam);
    return model;
}

std::unique_ptr<RemoteStreamingModel> makeRemoteStreamingModel(TolvaneStore& store) {
    // The bridge goes in as the store returns it, while the streaming, library and application
    // models are dereferenced and so must exist by now.
    return std::make_unique<RemoteStreamingModel>(
        store.bridge(), *store.streaming(), *store.steamLibrary(), *store.appModel(), store.playActions(),
        RemoteActions{.syncBridge = [&store] { store.syncBridgeBinding(); },
                      .openLibrary = [&store] { store.setSelectedSection(StudioSection::library); }});
}

std::unique_ptr<DiagnosticsModel> makeDiagnosticsModel(TolvaneStore& store, std::filesystem::path launchLog) {
    // The path is taken by value and moved into the model, which leaves the caller's copy out of
    // its lifetime. The callback lets the page open the tour again by raising the same switch that
    // finishTour lowers.
    auto model = std::make_unique<DiagnosticsModel>(
        *store.diagnostics(), *store.appModel(), *store.optimizer(), [&store] { store.setShowTutorial(true); },
        std::move(launchLog));
    QObject::connect(&store, &TolvaneStore::refreshFinished, model.get(), &DiagnosticsModel::checkBackup);
    return model;
}

std::unique_ptr<BenchmarkStudioModel> makeBenchmarkStudioModel(TolvaneStore& store) {
    return std::make_unique<BenchmarkStudioModel>(*store.optimizer(), *store.histories(), *store.machine(),
                                                  *store.diagnostics());
}

std::unique_ptr<TelemetryWorkspaceModel> makeTelemetryWorkspaceModel(TolvaneStore& store) {
    // The model's completion is moved through to the store, so the store decides when the
    // telemetry refresh counts as done.
    return std::make_unique<TelemetryWorkspaceModel>(
        *store.optimizer(), *store.histories(), *store.bottleSwitches(), *store.diagnostics(),
        [&store](std::function<void()> done) { store.refreshTelemetry(std::move(done)); });
}

std::unique_ptr<EnginesWorkspaceModel> makeEnginesWorkspaceModel(TolvaneStore& store) {
    // The three groups separate what the model works on, what it may ask and what it may trigger.
    // Facts are functions, so they return the store's state at the time of asking; syncing the
    // engines is a full rescan with true, where the end of the tour passes false.
    auto model = std::make_unique<EnginesWorkspaceModel>(
        EnginesWorkspaceModel::Models{.bottles = *store.bottles(),
                                      .switches = *store.bottleSwitches(),
                                      .machine = *store.machine(),
                                      .launchers = *store.launchers(),
                                      .optimizer = *store.optimizer(),
                                      .appModel = *store.appModel(),
                                      .network = store.network()},
        EnginesFacts{.wineFacts = [&store] { return store.wineFacts(); },
                     .crossOverInstalled = [&store] { return store.isCrossOverInstalled(); },
                     .activeEngineLabel = [&store] { return store.activeEngineLabel(); },
                     .isImportingToolkit = [&store] { return store.isImportingToolkit(); },
                     .isRefreshing = [&store] { return store.isRefreshing(); }},
        EnginesActions{.selectBottle =
                           [&store](const QString& bottle) {
                               // The picker offers the Wine bottles while no CrossOver bottle is in use.
                               const std::vector<whisky::Bottle>& wine = store.bottles()->whiskyBottles();
                               // Bottles are matched by exact name against the Wine list as it is
                               // now. A name in that list goes to the Wine selection only while
                               // the application is not on CrossOver; with CrossOver in use, the
                               // same name selects a CrossOver bottle, as does a name the list
                               // lacks.
                               const bool wineBottle = std::ranges::any_of(
                                   wine, [&](const whisky::Bottle& listed) { return listed.name == bottle; });
                               if (wineBottle && !store.appModel()->isCrossOver())
                                   return store.selectWineBottle(bottle);
                               store.selectCrossOverBottle(bottle);
                           },
                       .importToolkit =
                           [&store](const QUrl& source) {
                               // The notice is reset before the import starts; the other way
                               // round, a notice set during the import call would be overwritten.
                               store.setBannerNotice(QString());
                               store.importToolkit(source);
                           },
                       .openBenchmarkLab = [&store] { store.setSelectedSection(StudioSection::benchmark); },
                       .openLauncher = [&store](int index) { store.openOrDownloadLauncher(index); },
                       .syncEngines = [&store] { store.refreshEverything(true); }});
    // The model gets these facts through callbacks and cannot see them change, so the store's
    // signals are passed on as its own change. The braced list needs one common pointer type, so a
    // signal added here must have the same parameters as the others.
    for (const auto signal : {&TolvaneStore::isImportingToolkitChanged, &TolvaneStore::isRefreshingChanged,
                              &TolvaneStore::activeEngineLabelChanged, &TolvaneStore::refreshRevisionChanged}) {
        QObject::connect(&store, signal, model.get(), &EnginesWorkspaceModel::changed);
    }
    return model;
}

std::unique_ptr<consoles::ConsolesWorkspaceModel> makeConsolesWorkspaceModel(TolvaneStore& store) {
    // The page asks whether its section is selected through a callback, since the selection
    // belongs to the store and changes while the model lives.
    return std::make_unique<consoles::ConsolesWorkspaceModel>(
        consoles::ConsolesWorkspaceModel::Models{.engine = *store.zentaris(),
                                                 .fullScreen = *store.fullScreen(),
                                                 .customArtwork = *store.customArtwork(),
                                                 .playtime = *store.playtime(),
                                                 .machine = *store.machine()},
        consoles::ConsolesSessions{
            .sectionShown = [&store] { return store.selectedSection() == StudioSection::consoles; },
            .beginVerifiedSession = [&store](
                                        const QString& title, const QString& file,
                                        const QString& systemID) { store.beginVerifiedSession(title, file, systemID); },
            .endVerifiedSession =
                [&store] {
                    // The manager is looked up when a session ends, not when the model is built,
                    // so one created in between is still used; without one there is nothing to
                    // end.
                    if (gamer::TolvaneProfileManager* profile = store.profileManager()) {
                        profile->endVerifiedSessionIfNeeded();
                    }
                }});
}

}  // namespace tolvane::app
