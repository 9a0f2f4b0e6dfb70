import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Launch
import "ShellRules.js" as ShellRules

// The column beside the rail: the slim header, the transient banner, the page of the selected section and
// the bottom phase bar, each but the page shown only under its own condition.
Item {
    id: canvas

    property string selectedSection: "home"
    property var pageModels: null
    property bool reduceMotion: TolvaneTheme.reduceMotion

    // The launcher and its countdown, for the countdown banner; none in a canvas without launches.
    property var launcher: null
    property var launchCountdown: null
    readonly property bool countdownBannerShown: launchCountdown !== null && launchCountdown.isActive
                                                 && launchCountdown.stage !== "ready"

    property bool isOnline: true
    property bool webImmersive: false
    property bool webEntryOpen: false
    property string runningGame
    property bool countdownActive: false
    property string countdownTitle
    property string countdownBadgeText
    property bool isGameCinemaActive: false
    property bool gameFullScreenAvailable: false
    property bool minimizeAvailable: false
    property bool stopAvailable: false

    property bool showSearchOverlay: false
    property string searchQuery
    property string bannerNotice

    property string phase: "ready"
    property string phaseMessage
    property string steamMissingMessage
    property url crossOverPage
    property url whiskyPage
    property string wineInstallCommand

    readonly property bool headerShown: ShellRules.headerShown({
        selectedSection: selectedSection, webImmersive: webImmersive, webEntryOpen: webEntryOpen,
        showSearchOverlay: showSearchOverlay, runningGame: runningGame, countdownActive: countdownActive,
        isOnline: isOnline })
    readonly property bool bannerShown: bannerNotice.length > 0
    readonly property alias header: headerBar
    readonly property alias route: workspaceRoute
    readonly property alias phaseBar: phaseBar

    signal sectionSelected(string section)
    signal queryEdited(string query)
    signal searchCleared()
    signal bannerDismissed()
    signal gameFullScreenToggled()
    signal minimizeRequested()
    signal stopRequested()
    signal rescanRequested()
    signal installSteamRequested()

    objectName: "detailCanvas"

    // The banner keeps its last text while it leaves.
    onBannerNoticeChanged: if (bannerNotice.length > 0) toast.notice = bannerNotice
    Component.onCompleted: toast.notice = bannerNotice

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            id: headerBar
            visible: canvas.headerShown
            Layout.fillWidth: true
            selectedSection: canvas.selectedSection
            isOnline: canvas.isOnline
            runningTitle: ShellRules.runningPillTitle(canvas.runningGame, canvas.countdownActive, canvas.countdownTitle)
            badgeText: canvas.countdownBadgeText
            isGameCinemaActive: canvas.isGameCinemaActive
            gameFullScreenAvailable: canvas.gameFullScreenAvailable
            minimizeAvailable: canvas.minimizeAvailable
            stopAvailable: canvas.stopAvailable
            showSearchOverlay: canvas.showSearchOverlay
            searchQuery: canvas.searchQuery
            reduceMotion: canvas.reduceMotion
            onSectionSelected: (section) => canvas.sectionSelected(section)
            onQueryEdited: (query) => canvas.queryEdited(query)
            onSearchCleared: canvas.searchCleared()
            onGameFullScreenToggled: canvas.gameFullScreenToggled()
            onMinimizeRequested: canvas.minimizeRequested()
            onStopRequested: canvas.stopRequested()
        }

        // The launch countdown's banner enters and leaves like the transient banner below.
        Item {
            id: countdownSlot
            objectName: "countdownSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: canvas.countdownBannerShown && countdownLoader.item ? (countdownLoader.item as Item).implicitHeight + 10 : 0
            clip: true
            visible: Layout.preferredHeight > 0
            opacity: canvas.countdownBannerShown ? 1 : 0
            Behavior on Layout.preferredHeight {
                enabled: !canvas.reduceMotion
                NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
            }
            Behavior on opacity {
                enabled: !canvas.reduceMotion
                NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
            }

            Loader {
                id: countdownLoader
                active: canvas.launchCountdown !== null && canvas.launcher !== null
                x: 16
                y: 0
                width: countdownSlot.width - 32
                // The banner reads the canvas from the Loader's context: this Qt's Loader cannot create bound
                // components.
                sourceComponent: LaunchCountdownBanner {
                    launcher: canvas.launcher // qmllint disable unqualified
                    countdown: canvas.launchCountdown // qmllint disable unqualified
                    fullScreenAvailable: canvas.gameFullScreenAvailable // qmllint disable unqualified
                }
            }
        }

        // The banner fades in while moving down from the top edge, and leaves the same way.
        Item {
            id: bannerSlot
            objectName: "bannerSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: canvas.bannerShown ? toast.implicitHeight + 8 : 0
            clip: true
            visible: Layout.preferredHeight > 0
            opacity: canvas.bannerShown ? 1 : 0
            Behavior on Layout.preferredHeight {
                enabled: !canvas.reduceMotion
                NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
            }
            Behavior on opacity {
                enabled: !canvas.reduceMotion
                NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
            }

            BannerToast {
                id: toast
                x: 16
                y: bannerSlot.height - height
                width: bannerSlot.width - 32
                height: implicitHeight
                isOnline: canvas.isOnline
                onDismissed: canvas.bannerDismissed()
            }
        }

        WorkspaceRoute {
            id: workspaceRoute
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            selectedSection: canvas.selectedSection
            pageModels: canvas.pageModels
            reduceMotion: canvas.reduceMotion
        }

        BottomPhaseBar {
            id: phaseBar
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            phase: canvas.phase
            message: canvas.phaseMessage
            steamMissingMessage: canvas.steamMissingMessage
            crossOverAddress: canvas.crossOverPage
            whiskyAddress: canvas.whiskyPage
            wineInstallCommand: canvas.wineInstallCommand
            onRescanRequested: canvas.rescanRequested()
            onInstallSteamRequested: canvas.installSteamRequested()
        }
    }
}
