import QtQuick
import Tolvane.Design
import Tolvane.Shell
import "ShellRules.js" as ShellRules

// The main window's content over the central store: the icon rail and the detail canvas on the studio
// canvas, the window's sheets, and the shell's reactions to the store (a typed query opens the library, the
// search command focuses the search field).
Item {
    id: shell

    required property var store
    // Builds the sections' page models (absent: the pages get none).
    property var pageModels: null
    // The window's sheets; a sheet without its view is not shown.
    property Component tutorialView: null
    property Component legalView: null
    property Component gamerProfileView: null
    // The hosting window's full-screen state; the window acts on windowFullScreenToggled.
    property bool isTolvaneFullScreen: false

    property bool reduceMotion: TolvaneTheme.reduceMotion
    property bool showSearchOverlay: false
    readonly property string appVersion: Qt.application.version.length > 0 ? Qt.application.version : "8.0"
    // The application model: engine detection phase and the running game (absent in a store without one).
    readonly property var appModel: store.appModel ? store.appModel : null
    // The launch countdown and the launcher (absent in a store without launches).
    readonly property var launchCountdown: store.launchCountdown ? store.launchCountdown : null
    readonly property var launcher: store.gameLauncher ? store.gameLauncher : null
    // The cinema full-screen controller (absent in a store without one): its controls are left out without it.
    readonly property var fullScreen: store.fullScreen ? store.fullScreen : null
    // The network monitor (absent in a store without one: the window then reads online).
    readonly property var network: store.network ? store.network : null
    // The gamer profile's model (absent in a store without a profile): the rail badge's level.
    readonly property var gamerProfile: store.gamerProfile ? store.gamerProfile : null
    // The web games' browser (absent in a store without one): its open entry and immersive mode hide the chrome.
    readonly property var webBrowser: store.webBrowser ? store.webBrowser : null
    readonly property bool webImmersive: webBrowser !== null && webBrowser.isImmersiveFullScreen
    readonly property bool immersiveWebStage: ShellRules.immersiveWebStage(store.selectedSection, webImmersive)
    readonly property bool railShown: !immersiveWebStage
    readonly property alias rail: iconRail
    readonly property alias canvas: detailCanvas

    signal windowFullScreenToggled()

    objectName: "mainShell"
    implicitWidth: 1180
    implicitHeight: 740

    // The rail's and the switcher's way to change the page: the change is animated unless motion is reduced.
    function selectSection(section) {
        if (!StudioSections.isSection(section)) return
        if (section !== store.selectedSection) detailCanvas.route.animateNextSectionChange()
        store.selectedSection = section
    }

    function focusSearchField() {
        detailCanvas.header.searchCapsule.field.forceActiveFocus()
    }

    function toggleSearchOverlay() {
        showSearchOverlay = !showSearchOverlay
        if (showSearchOverlay) Qt.callLater(focusSearchField) // qmllint disable type
    }

    function clearSearch() {
        store.searchQuery = ""
        showSearchOverlay = false
    }

    Connections {
        target: shell.store
        // Typing a query on any page moves to the library.
        function onSearchQueryChanged() {
            const section = ShellRules.sectionForQuery(shell.store.searchQuery, shell.store.selectedSection)
            if (section.length > 0) shell.store.selectedSection = section
        }
        // The search command shows the search field and focuses it, whatever the trigger's new value.
        function onFocusSearchTriggerChanged() {
            shell.showSearchOverlay = true
            Qt.callLater(shell.focusSearchField) // qmllint disable type
        }
    }

    StudioCanvasBackground {
        anchors.fill: parent
    }

    Row {
        anchors.fill: parent
        spacing: 0

        IconRail {
            id: iconRail
            height: parent.height
            width: shell.railShown ? 64 : 0
            visible: shell.railShown
            selectedSection: shell.store.selectedSection
            reduceMotion: shell.reduceMotion
            appVersion: shell.appVersion
            showSearchOverlay: shell.showSearchOverlay
            searchQuery: shell.store.searchQuery
            runningGame: shell.appModel ? shell.appModel.running : ""
            engineMissing: shell.appModel ? shell.appModel.windowsEngineMissing : false
            bridgeRunning: shell.store.bridge ? shell.store.bridge.isRunning : false
            streamingReachable: shell.store.streaming ? shell.store.streaming.readiness === "ready" : false
            hudVisible: shell.store.bottleSwitches.hudVisible
            isRefreshing: shell.store.isRefreshing
            refreshRevision: shell.store.refreshRevision
            lastRefreshedAt: shell.store.lastRefreshedAt
            isTolvaneFullScreen: shell.isTolvaneFullScreen
            isGameCinemaActive: shell.fullScreen !== null && shell.fullScreen.isGameCinemaActive
            quickControlsAvailable: shell.fullScreen !== null
            gameFullScreenAvailable: shell.fullScreen !== null
            gamerProfileAvailable: shell.gamerProfileView !== null
            levelStatus: shell.gamerProfile !== null ? shell.gamerProfile.levelStatus : null
            levelHidden: shell.gamerProfile !== null && shell.gamerProfile.levelHidden
            tourAvailable: shell.tutorialView !== null
            legalAvailable: shell.legalView !== null
            onSectionSelected: (section) => shell.selectSection(section)
            onSearchToggled: shell.toggleSearchOverlay()
            onHudToggled: shell.store.setHUDVisible(!shell.store.bottleSwitches.hudVisible)
            onRefreshRequested: shell.store.refreshEverything(true)
            onWindowFullScreenToggled: shell.windowFullScreenToggled()
            onQuickControlsRequested: shell.fullScreen.presentQuickActionMenu()
            onGameFullScreenToggled: shell.store.toggleActiveGameFullScreen()
            onGamerProfileRequested: shell.store.showGamerProfile = true
            onTourRequested: shell.store.showTutorial = true
            onLegalRequested: shell.store.showLegal = true
        }

        DetailCanvas {
            id: detailCanvas
            width: parent.width - iconRail.width
            height: parent.height
            selectedSection: shell.store.selectedSection
            pageModels: shell.pageModels
            webImmersive: shell.webImmersive
            webEntryOpen: shell.webBrowser !== null && shell.webBrowser.hasActiveEntry
            reduceMotion: shell.reduceMotion
            showSearchOverlay: shell.showSearchOverlay
            searchQuery: shell.store.searchQuery
            bannerNotice: shell.store.bannerNotice
            runningGame: shell.appModel ? shell.appModel.running : ""
            isOnline: shell.network === null || shell.network.isOnline
            launcher: shell.launchCountdown !== null ? shell.launcher : null
            launchCountdown: shell.launchCountdown
            countdownActive: shell.launchCountdown !== null && shell.launchCountdown.isActive
            countdownTitle: shell.launchCountdown !== null ? shell.launchCountdown.gameTitle : ""
            countdownBadgeText: shell.launchCountdown !== null ? shell.launchCountdown.compactBadgeText : ""
            isGameCinemaActive: shell.fullScreen !== null && shell.fullScreen.isGameCinemaActive
            gameFullScreenAvailable: shell.fullScreen !== null
            onGameFullScreenToggled: shell.store.toggleActiveGameFullScreen()
            minimizeAvailable: shell.launchCountdown !== null
            stopAvailable: shell.launchCountdown !== null
            onMinimizeRequested: {
                shell.store.bringGameWindowForward()
                shell.launchCountdown.minimizeTolvaneNow()
            }
            onStopRequested: shell.store.stopRunningGameFromView()
            phase: shell.appModel ? shell.appModel.phaseName : "ready"
            phaseMessage: shell.appModel ? shell.appModel.phaseMessage : ""
            steamMissingMessage: shell.appModel ? shell.appModel.steamMissingMessage : ""
            crossOverPage: shell.appModel ? shell.appModel.crossOverPage : ""
            whiskyPage: shell.appModel ? shell.appModel.whiskyPage : ""
            wineInstallCommand: shell.appModel ? shell.appModel.wineInstallCommand : ""
            onSectionSelected: (section) => shell.selectSection(section)
            onQueryEdited: (query) => shell.store.searchQuery = query
            onSearchCleared: shell.clearSearch()
            onBannerDismissed: shell.store.bannerNotice = ""
            onRescanRequested: shell.store.bootstrap()
            // Detection installs Steam into a bottle that lacks it, as on the first start.
            onInstallSteamRequested: shell.store.bootstrap()
        }
    }

    ShellSheet {
        objectName: "tutorialSheet"
        shown: shell.store.showTutorial
        content: shell.tutorialView
        onDismissRequested: shell.store.showTutorial = false
    }
    ShellSheet {
        objectName: "legalSheet"
        shown: shell.store.showLegal
        content: shell.legalView
        onDismissRequested: shell.store.showLegal = false
    }
    ShellSheet {
        objectName: "gamerProfileSheet"
        shown: shell.store.showGamerProfile
        content: shell.gamerProfileView
        onDismissRequested: shell.store.showGamerProfile = false
    }
}
