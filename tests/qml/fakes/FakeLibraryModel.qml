import QtQml
import QtQuick

// The library page's model, recording the calls it receives. Its properties and functions are the real model's
// (a C++ test holds them to it); only the names in testRecords are the test's own. The lists are plain list
// models whose roles the test fills. The page's operations and the store's state it shows go to and come from
// `testStore`, a fake store, so a test reads them where the store's own tests do.
QtObject {
    readonly property var testRecords: ["showAllGamesCalls", "testStore"]
    property int showAllGamesCalls: 0
    property QtObject testStore: null

    readonly property QtObject steamLibrary: testStore ? testStore.steamLibrary : null
    readonly property QtObject optimizer: testStore ? testStore.optimizer : null
    readonly property QtObject fullScreen: testStore ? testStore.fullScreen : null
    readonly property QtObject offlineBadges: testStore ? testStore.offlineBadges : null
    readonly property QtObject customArtwork: testStore ? testStore.customArtwork : null
    readonly property QtObject localCovers: testStore ? testStore.localCovers : null
    readonly property var addGameNameFilters: testStore ? testStore.importer.addGameNameFilters : []
    readonly property bool isImportingGame: testStore ? testStore.importer.isImportingGame : false
    readonly property string importStatusMessage: testStore ? testStore.importer.importStatusMessage : ""
    readonly property bool isRefreshing: testStore ? testStore.isRefreshing : false
    readonly property int refreshRevision: testStore ? testStore.refreshRevision : 0
    property string filter: "All"
    property var visibleFilters: ["All", "Installed", "Offline", "Tuned", "Store", "Custom"]
    property var pills: visibleFilters.map(title => ({ filter: title, count: 0 }))
    property bool showsSteamGames: filter !== "Store" && filter !== "Custom"
    property string mainPane: "games"
    property string noMatchSymbol: "line.3.horizontal.decrease.circle"
    property string noMatchTitle: "No Games Match This Filter"
    property string noMatchSubtitle: "Try switching back to All games or rescanning your Steam library."
    property var launcherItems: []
    property string catalogueInfoMessage: "Curated Windows and native Linux titles."
    property QtObject games: ListModel {}
    property QtObject storeCatalog: ListModel {}
    property QtObject importedGames: ListModel {}
    property QtObject externalStoreGames: ListModel {}
    property QtObject standalonePrograms: ListModel {}
    property QtObject inspector: null
    property QtObject detail: null
    property QtObject localDetail: FakeLocalGameDetail {}

    function badgeCount(title) {
        const pill = pills.find(entry => entry.filter === title)
        return pill ? pill.count : 0
    }
    function showAllGames() { showAllGamesCalls += 1 }
    function playGameValue(appID, optimizeFirst) { testStore.playGameValue(appID, optimizeFirst) }
    function stopRunningGameFromView() { testStore.stopRunningGameFromView() }
    function launchImportedGameWithID(id) { testStore.launchImportedGameWithID(id) }
    function launchExternalStoreGameWithID(id) { testStore.launchExternalStoreGameWithID(id) }
    function launchStandaloneWithID(id) { testStore.launchStandaloneWithID(id) }
    function installFromSteamStoreValue(appID, title) { testStore.installFromSteamStoreValue(appID, title) }
    function openInSteamStoreValue(appID) { testStore.openInSteamStoreValue(appID) }
    function toggleSavedKey(key) { testStore.toggleSavedKey(key) }
    function syncLocalGameToSteam(id) { testStore.syncLocalGameToSteam(id) }
    function syncAllLocalGamesToSteam() { testStore.syncAllLocalGamesToSteam() }
    function rebuildLocalGameBundle(id) { testStore.rebuildLocalGameBundle(id) }
    function backupAllSavesToVaultNow() { testStore.backupAllSavesToVaultNow() }
    function importLocalFiles(urls, onImported) { testStore.importLocalFiles(urls, onImported) }
    function revealImportedGame(id) { testStore.revealImportedGame(id) }
    function removeImportedGame(id) { testStore.removeImportedGame(id) }
    function ejectDisc(id) { testStore.ejectDisc(id) }
    function refreshEverything(userInitiated) { testStore.refreshEverything(userInitiated) }
    function openOrDownloadLauncher(index) { testStore.openOrDownloadLauncher(index) }
    function openSteamInBottle() { testStore.openSteamInBottle() }
    function showSection(section) { testStore.selectedSection = section }
}
