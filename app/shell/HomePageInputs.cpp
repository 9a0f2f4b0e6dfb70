/*
 * Collects what the home page takes from the store into one HomeInputs value. The sub-models and
 * other answers are fetched while the value is built; the operations are closures that call the
 * store each time they run. The home section's page factory calls this again for each model it
 * makes.
 */
#include "app/shell/HomePageInputs.h"

#include "app/store/TolvaneStore.h"

namespace tolvane::app::home {

HomeInputs homeInputs(TolvaneStore& store) {
    // The closures below copy this pointer, so they stay usable after the function returns, but
    // only for as long as the store lives.
    TolvaneStore* const s = &store;
    // Each dereferenced getter must give a non-null pointer by now, so the store's sub-models have
    // to exist first. Designated initialisers must follow the order in which the fields are
    // declared.
    return {.library = *store.steamLibrary(),
            .account = *store.steamAccount(),
            .playtime = *store.playtime(),
            .importedGames = *store.importedGamesModel(),
            .appModel = *store.appModel(),
            .optimizer = *store.optimizer(),
            .machine = *store.machine(),
            .profile = store.profileManager(),
            .offlineBadges = store.offlineBadges(),
            .addGameNameFilters = importer::ImportRunner::addGameNameFilters(),
            .queries = store.gameQueries(),
            .actions = {
                .play = store.playActions(),
                .playInstalled = [s](const SteamGame& game, bool optimizeFirst) { s->play(game, optimizeFirst); },
                .installFromSteamStore = [s](const QVariant& appID,
                                             const QString& title) { s->installFromSteamStoreValue(appID, title); },
                .openInSteamStore = [s](const QVariant& appID) { s->openInSteamStoreValue(appID); },
                .revealGameFolder = [s](const SteamGame& game) { s->gameReveal().revealGameFolder(game); },
                .toggleSavedKey = [s](const QString& key) { s->toggleSavedKey(key); },
                .syncLocalGameToSteam = [s](const QString& id) { s->syncLocalGameToSteam(id); },
                .rebuildLocalGameBundle = [s](const QString& id) { s->rebuildLocalGameBundle(id); },
                .backupAllSavesToVault = [s] { s->backupAllSavesToVaultNow(); },
                .importLocalFiles = [s](const QList<QUrl>& urls,
                                        const QJSValue& onImported) { s->importLocalFiles(urls, onImported); },
                .showLibrary = [s] { s->setSelectedSection(StudioSection::library); },
            }};
}

}  // namespace tolvane::app::home
