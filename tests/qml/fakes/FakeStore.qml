import QtQml

// The central store as the window and the shell see it, recording the calls it receives. Its properties and
// functions are the real store's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    id: fakeStore
    readonly property var testRecords: ["rescans", "bootstraps", "steamOpened", "hudRequests", "steamStorePages",
                                        "windowsBroughtForward", "launchersOpened", "plays", "stops", "gamePlays",
                                        "installs", "externalLaunches", "programLaunches", "reveals", "importedLaunches",
                                        "ejects", "removals", "gameFullScreenToggles", "savedToggles", "fileImports",
                                        "selfTestRuns", "diagnosticsCopies", "logsFolderOpenings", "steamSyncs",
                                        "kitRebuilds", "steamSyncAlls", "vaultBackups"]
    property var launchersOpened: []
    property var rescans: []
    property int bootstraps: 0
    property int steamOpened: 0
    property var hudRequests: []
    property var steamStorePages: []
    property int windowsBroughtForward: 0
    property var plays: []
    property int stops: 0
    property var gamePlays: []
    property var installs: []
    property var externalLaunches: []
    property var programLaunches: []
    property var reveals: []
    property var importedLaunches: []
    property var ejects: []
    property var removals: []
    property int gameFullScreenToggles: 0
    property var savedToggles: []
    property var steamSyncs: []
    property var kitRebuilds: []
    property int steamSyncAlls: 0
    // Each import request as {urls, onImported}; a test calls onImported to play a batch that added a game.
    property var fileImports: []

    property string selectedSection: "home"
    property string searchQuery: ""
    property int focusSearchTrigger: 0
    property bool showTutorial: false
    property bool showLegal: false
    property bool showGamerProfile: false
    property bool isRefreshing: false
    property int refreshRevision: 0
    property var lastRefreshedAt: null
    property string bannerNotice: ""
    property FakeImportRunner importer: FakeImportRunner {}
    property FakeBottleSwitches bottleSwitches: FakeBottleSwitches {}
    property QtObject appModel: null
    property QtObject optimizer: null
    property QtObject steamLibrary: null
    property QtObject launchCountdown: null
    // The launcher's operations the banner calls are the store's own here, recorded with the rest.
    readonly property QtObject gameLauncher: fakeStore
    property QtObject fullScreen: null
    property QtObject customArtwork: null
    property QtObject network: null
    property QtObject offlineBadges: null
    property QtObject localCovers: null
    property QtObject gamerProfile: null
    // The web games' browser: its open entry and immersive mode (none: the store has no browser).
    property QtObject webBrowser: null
    property QtObject inputSettings: null
    property QtObject hudSettings: null
    property FakeDiagnosticsActions diagnostics: FakeDiagnosticsActions {}
    property int selfTestRuns: 0
    property int diagnosticsCopies: 0
    property int logsFolderOpenings: 0
    property int vaultBackups: 0

    function bootstrap() { bootstraps += 1 }
    function runInAppSelfTest() { selfTestRuns += 1 }
    function copyDiagnostics() { diagnosticsCopies += 1 }
    function openLogsFolder() { logsFolderOpenings += 1 }
    function backupAllSavesToVaultNow() { vaultBackups += 1 }
    function refreshEverything(userInitiated) { rescans = rescans.concat([userInitiated]) }
    function setHUDVisible(visible) {
        hudRequests = hudRequests.concat([visible])
        bottleSwitches.hudVisible = visible
    }
    function openSteamInBottle() { steamOpened += 1 }
    function bringGameWindowForward() {
        windowsBroughtForward += 1
        return false
    }
    function openInSteamStoreValue(appID) { steamStorePages = steamStorePages.concat([appID]) }
    function openOrDownloadLauncher(index) { launchersOpened = launchersOpened.concat([index]) }
    function playSelectedGame(optimizeFirst) { plays = plays.concat([optimizeFirst]) }
    function stopRunningGameFromView() { stops += 1 }
    function playGameValue(appID, optimizeFirst) {
        gamePlays = gamePlays.concat([{ appID: appID, optimizeFirst: optimizeFirst }])
    }
    function installFromSteamStoreValue(appID, title) {
        installs = installs.concat([{ appID: appID, title: title }])
    }
    function launchExternalStoreGameWithID(id) { externalLaunches = externalLaunches.concat([id]) }
    function launchStandaloneWithID(id) { programLaunches = programLaunches.concat([id]) }
    function revealImportedGame(id) { reveals = reveals.concat([id]) }
    function launchImportedGameWithID(id) { importedLaunches = importedLaunches.concat([id]) }
    function ejectDisc(id) { ejects = ejects.concat([id]) }
    function removeImportedGame(id) { removals = removals.concat([id]) }
    function syncLocalGameToSteam(id) { steamSyncs = steamSyncs.concat([id]) }
    function rebuildLocalGameBundle(id) { kitRebuilds = kitRebuilds.concat([id]) }
    function syncAllLocalGamesToSteam() { steamSyncAlls += 1 }
    function toggleActiveGameFullScreen() { gameFullScreenToggles += 1 }
    function toggleSavedKey(key) { savedToggles = savedToggles.concat([key]) }
    function importLocalFiles(urls, onImported) {
        fileImports = fileImports.concat([{ urls: urls.map(url => url.toString()), onImported: onImported }])
    }
}
