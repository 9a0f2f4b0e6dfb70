import QtQml
import QtQuick

// The library page's model, recording the calls it receives. Its properties and functions are the real model's
// (a C++ test holds them to it); only the names in testRecords are the test's own. The lists are plain list
// models whose roles the test fills; the sub-models and the import's and refresh's state are the test's to set.
QtObject {
    readonly property var testRecords: ["showAllGamesCalls", "shownSections", "launchersOpened", "rescans",
                                        "steamOpened", "steamStorePages", "stops", "gamePlays", "installs",
                                        "externalLaunches", "programLaunches", "reveals", "importedLaunches",
                                        "ejects", "removals", "savedToggles", "steamSyncs", "kitRebuilds",
                                        "steamSyncAlls", "vaultBackups", "fileImports"]
    property int showAllGamesCalls: 0
    // The sections the page asked to show, by their raw names.
    property var shownSections: []
    property var launchersOpened: []
    property var rescans: []
    property int steamOpened: 0
    property var steamStorePages: []
    property int stops: 0
    property var gamePlays: []
    property var installs: []
    property var externalLaunches: []
    property var programLaunches: []
    property var reveals: []
    property var importedLaunches: []
    property var ejects: []
    property var removals: []
    property var savedToggles: []
    property var steamSyncs: []
    property var kitRebuilds: []
    property int steamSyncAlls: 0
    property int vaultBackups: 0
    // Each import request as {urls, onImported}; a test calls onImported to play a batch that added a game.
    property var fileImports: []

    property QtObject steamLibrary: null
    property QtObject optimizer: null
    property QtObject fullScreen: null
    property QtObject offlineBadges: null
    property QtObject customArtwork: null
    property QtObject localCovers: null
    property var addGameNameFilters: ["Games, Archives, Disc Images & ROMs (*.[eE][xX][eE] *.[iI][sS][oO])",
                                      "All Files (*)"]
    property bool isImportingGame: false
    property string importStatusMessage: ""
    property bool isRefreshing: false
    property int refreshRevision: 0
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
    function playGameValue(appID, optimizeFirst) {
        gamePlays = gamePlays.concat([{ appID: appID, optimizeFirst: optimizeFirst }])
    }
    function stopRunningGameFromView() { stops += 1 }
    function launchImportedGameWithID(id) { importedLaunches = importedLaunches.concat([id]) }
    function launchExternalStoreGameWithID(id) { externalLaunches = externalLaunches.concat([id]) }
    function launchStandaloneWithID(id) { programLaunches = programLaunches.concat([id]) }
    function installFromSteamStoreValue(appID, title) {
        installs = installs.concat([{ appID: appID, title: title }])
    }
    function openInSteamStoreValue(appID) { steamStorePages = steamStorePages.concat([appID]) }
    function toggleSavedKey(key) { savedToggles = savedToggles.concat([key]) }
    function syncLocalGameToSteam(id) { steamSyncs = steamSyncs.concat([id]) }
    function syncAllLocalGamesToSteam() { steamSyncAlls += 1 }
    function rebuildLocalGameBundle(id) { kitRebuilds = kitRebuilds.concat([id]) }
    function backupAllSavesToVaultNow() { vaultBackups += 1 }
    function importLocalFiles(urls, onImported) {
        fileImports = fileImports.concat([{ urls: urls.map(url => url.toString()), onImported: onImported }])
    }
    function revealImportedGame(id) { reveals = reveals.concat([id]) }
    function removeImportedGame(id) { removals = removals.concat([id]) }
    function ejectDisc(id) { ejects = ejects.concat([id]) }
    function refreshEverything(userInitiated) { rescans = rescans.concat([userInitiated]) }
    function openOrDownloadLauncher(index) { launchersOpened = launchersOpened.concat([index]) }
    function openSteamInBottle() { steamOpened += 1 }
    function showSection(section) { shownSections = shownSections.concat([section]) }
}
