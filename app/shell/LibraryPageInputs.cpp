/*
 * Collects what the library page takes from the store into one LibraryInputs value, in three
 * kinds. Sub-models and prepared inputs are fetched while the value is built. The state part pairs
 * functions that read a current value with watchers for the signals that announce its change. The
 * actions are closures that pass the page's requests on to the store.
 */
#include "app/shell/LibraryPageInputs.h"

#include "app/store/TolvaneStore.h"

namespace tolvane::app {

LibraryInputs libraryInputs(TolvaneStore& store) {
    // Copied into every closure below: the store must outlive whatever holds the returned inputs,
    // since a late call would go through this pointer.
    TolvaneStore* const s = &store;
    // A state reader asks the store anew on each call, so nothing goes stale here, and a change is
    // noticed through the matching watcher. The importing flag and its message share one signal;
    // the refreshing flag and the revision each have their own, and one watcher takes both. The
    // importer's watcher is bound to the object returned now, while its readers look the importer
    // up each time, so they agree as long as the store keeps the same importer.
    return {.inspector = store.steamGameInspectorInputs(),
            .detail = store.steamGameDetailInputs(),
            .importedGames = *store.importedGamesModel(),
            .standalone = *store.standalone(),
            .launchers = *store.launchers(),
            .fullScreen = *store.fullScreen(),
            .profile = store.profileManager(),
            .offlineBadges = store.offlineBadges(),
            .addGameNameFilters = importer::ImportRunner::addGameNameFilters(),
            .state = {.searchQuery = [s] { return s->searchQuery(); },
                      .setSearchQuery = [s](const QString& query) { s->setSearchQuery(query); },
                      .watchSearchQuery = watchSignals(store, &TolvaneStore::searchQueryChanged),
                      .isImportingGame = [s] { return s->importer()->isImportingGame(); },
                      .importStatusMessage = [s] { return s->importer()->importStatusMessage(); },
                      .watchImportState = watchSignals(*store.importer(), &importer::ImportRunner::importStateChanged),
                      .isRefreshing = [s] { return s->isRefreshing(); },
                      .refreshRevision = [s] { return s->refreshRevision(); },
                      .watchRefreshState = watchSignals(store, &TolvaneStore::isRefreshingChanged,
                                                        &TolvaneStore::refreshRevisionChanged)},
            .actions = {
                .play = store.playActions(),
                .installFromSteamStore = [s](const QVariant& appID,
                                             const QString& title) { s->installFromSteamStoreValue(appID, title); },
                .openInSteamStore = [s](const QVariant& appID) { s->openInSteamStoreValue(appID); },
                .toggleSavedKey = [s](const QString& key) { s->toggleSavedKey(key); },
                .syncLocalGameToSteam = [s](const QString& id) { s->syncLocalGameToSteam(id); },
                .syncAllLocalGamesToSteam = [s] { s->syncAllLocalGamesToSteam(); },
                .rebuildLocalGameBundle = [s](const QString& id) { s->rebuildLocalGameBundle(id); },
                .backupAllSavesToVault = [s] { s->backupAllSavesToVaultNow(); },
                .importLocalFiles = [s](const QList<QUrl>& urls,
                                        const QJSValue& onImported) { s->importLocalFiles(urls, onImported); },
                .revealImportedGame = [s](const QString& id) { s->revealImportedGame(id); },
                .removeImportedGame = [s](const QString& id) { s->removeImportedGame(id); },
                .ejectDisc = [s](const QString& id) { s->ejectDisc(id); },
                .refreshEverything = [s](bool userInitiated) { s->refreshEverything(userInitiated); },
                .openOrDownloadLauncher = [s](int index) { s->openOrDownloadLauncher(index); },
                .openSteamInBottle = [s] { s->openSteamInBottle(); },
                .showSection = [s](const QString& section) { s->setSelectedSectionRaw(section); },
            }};
}

}  // namespace tolvane::app
