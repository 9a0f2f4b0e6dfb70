pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design
import "RailDestinations.js" as RailDestinations

// The floating icon rail at the left edge of the main window: the brand mark (back to the home page), one
// icon per rail destination, and the utility group (gamer profile, search, HUD switch, library refresh,
// window full screen and further options). It keeps only its hover highlights; everything else is input.
Item {
    id: rail

    property string selectedSection: "home"
    property bool reduceMotion: TolvaneTheme.reduceMotion
    property string appVersion

    // Status dots.
    property string runningGame
    property bool bridgeRunning: false
    property bool streamingReachable: false
    property bool engineMissing: false

    // Utility states.
    property bool showSearchOverlay: false
    property string searchQuery
    property bool hudVisible: false
    property bool isRefreshing: false
    property int refreshRevision: 0
    property var lastRefreshedAt: null
    property bool isTolvaneFullScreen: false
    property bool isGameCinemaActive: false
    property bool quickControlsAvailable: false
    property bool gameFullScreenAvailable: false
    property var levelStatus: null
    property bool levelHidden: false
    // The sheets the owner can show: a control that would open a sheet the owner does not have is left out.
    property bool gamerProfileAvailable: false
    property bool tourAvailable: false
    property bool legalAvailable: false

    // Hover highlights: the destination id or utility id under the pointer, or "".
    property string hoveredRail
    property string hoveredUtility

    readonly property var activeDestination: RailDestinations.of(selectedSection)
    readonly property string refreshHelpText: {
        const base = "Sync library, Steam stats & Vault (Ctrl+R)"
        const at = lastRefreshedAt
        if (at === null || at === undefined || !(at instanceof Date) || isNaN(at.getTime())) return base
        return base + " · Last: " + at.toLocaleTimeString(Qt.locale(), Locale.ShortFormat)
    }

    signal sectionSelected(string section)
    signal searchToggled()
    signal hudToggled()
    signal refreshRequested()
    signal windowFullScreenToggled()
    signal gameFullScreenToggled()
    signal gamerProfileRequested()
    signal quickControlsRequested()
    signal tourRequested()
    signal legalRequested()

    // What a press on a destination icon selects.
    function pressDestination(destinationID) {
        sectionSelected(RailDestinations.sectionAfterPress(destinationID, selectedSection))
    }

    function statusDotOf(destinationID) {
        if (destinationID === "home") return runningGame.length > 0 ? "pulse" : ""
        if (destinationID === "streaming") return bridgeRunning || streamingReachable ? "green" : ""
        if (destinationID === "system") return engineMissing ? "orange" : ""
        return ""
    }

    function enterHover(property, id) { rail[property] = id }
    // Leaving clears the hover only while it still names the control left, so a quick move to the next
    // control never leaves the first one highlighted.
    function leaveHover(property, id) { if (rail[property] === id) rail[property] = "" }

    implicitWidth: 64

    Rectangle {
        anchors.fill: parent
        color: TolvaneTheme.ultraThinMaterial
    }
    Rectangle {
        objectName: "railSeparator"
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
    }

    Column {
        anchors.top: parent.top
        anchors.topMargin: 36
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        T.AbstractButton {
            id: brand
            objectName: "brand"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: 30
            implicitHeight: 30
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "Tolvane Home"
            ToolTip.visible: hovered
            ToolTip.text: "Tolvane Studio v" + rail.appVersion
            ToolTip.delay: 600
            contentItem: Item {
                // The rail lifts the mark off the material with a shadow of its own.
                SoftShadow {
                    objectName: "brandShadow"
                    shapeWidth: 30
                    shapeHeight: 30
                    cornerRadius: 30 * 0.24
                    color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.30)
                    blurRadius: 6
                    offsetY: 2
                }
                BrandMark { size: 30 }
            }
            onClicked: rail.sectionSelected("home")
            FocusRing {
                shown: brand.visualFocus
                controlRadius: 30 * 0.24
            }
        }
        Item { width: 1; height: 14 }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 5
            Repeater {
                model: RailDestinations.all
                RailIconButton {
                    required property var modelData
                    destination: modelData
                    active: rail.activeDestination !== null && rail.activeDestination.id === modelData.id
                    highlighted: rail.hoveredRail === modelData.id
                    reduceMotion: rail.reduceMotion
                    statusDot: rail.statusDotOf(modelData.id)
                    onHoverEntered: rail.enterHover("hoveredRail", modelData.id)
                    onHoverExited: rail.leaveHover("hoveredRail", modelData.id)
                    onClicked: rail.pressDestination(modelData.id)
                }
            }
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 1
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.10)
        }
        Item { width: 1; height: 8 }
        Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        ProfileRailBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: rail.gamerProfileAvailable
            levelStatus: rail.levelStatus
            levelHidden: rail.levelHidden
            highlighted: rail.hoveredUtility === "profile"
            onHoverEntered: rail.enterHover("hoveredUtility", "profile")
            onHoverExited: rail.leaveHover("hoveredUtility", "profile")
            onClicked: rail.gamerProfileRequested()
        }
        UtilityRailButton {
            anchors.horizontalCenter: parent.horizontalCenter
            utilityID: "search"
            symbol: "magnifyingglass"
            active: rail.showSearchOverlay || rail.searchQuery.length > 0
            tint: TolvaneTheme.accent
            helpText: "Search games (Ctrl+F)"
            highlighted: rail.hoveredUtility === "search"
            onHoverEntered: rail.enterHover("hoveredUtility", "search")
            onHoverExited: rail.leaveHover("hoveredUtility", "search")
            onClicked: rail.searchToggled()
        }
        UtilityRailButton {
            anchors.horizontalCenter: parent.horizontalCenter
            utilityID: "hud"
            symbol: "gauge.with.dots.needle.67percent"
            active: rail.hudVisible
            tint: TolvaneTheme.green
            helpText: UserText.platformWording(rail.hudVisible ? "Metal FPS HUD: On (Ctrl+Shift+H)" : "Metal FPS HUD: Off (Ctrl+Shift+H)")
            highlighted: rail.hoveredUtility === "hud"
            onHoverEntered: rail.enterHover("hoveredUtility", "hud")
            onHoverExited: rail.leaveHover("hoveredUtility", "hud")
            onClicked: rail.hudToggled()
        }
        RefreshWheelButton {
            objectName: "utility.refresh"
            anchors.horizontalCenter: parent.horizontalCenter
            isRefreshing: rail.isRefreshing
            refreshRevision: rail.refreshRevision
            helpText: rail.refreshHelpText
            reduceMotion: rail.reduceMotion
            onClicked: rail.refreshRequested()
        }
        UtilityRailButton {
            anchors.horizontalCenter: parent.horizontalCenter
            utilityID: "fullscreen"
            symbol: rail.isTolvaneFullScreen ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right"
            active: rail.isTolvaneFullScreen
            tint: TolvaneTheme.accent
            helpText: rail.isTolvaneFullScreen ? "Exit Full Screen (Meta+Ctrl+F)" : "Full Screen Tolvane Window (Meta+Ctrl+F)"
            highlighted: rail.hoveredUtility === "fullscreen"
            onHoverEntered: rail.enterHover("hoveredUtility", "fullscreen")
            onHoverExited: rail.leaveHover("hoveredUtility", "fullscreen")
            onClicked: rail.windowFullScreenToggled()
        }
        RailOptionsMenu {
            anchors.horizontalCenter: parent.horizontalCenter
            appVersion: rail.appVersion
            isTolvaneFullScreen: rail.isTolvaneFullScreen
            isGameCinemaActive: rail.isGameCinemaActive
            quickControlsAvailable: rail.quickControlsAvailable
            gameFullScreenAvailable: rail.gameFullScreenAvailable
            gamerProfileAvailable: rail.gamerProfileAvailable
            tourAvailable: rail.tourAvailable
            legalAvailable: rail.legalAvailable
            highlighted: rail.hoveredUtility === "more"
            onHoverEntered: rail.enterHover("hoveredUtility", "more")
            onHoverExited: rail.leaveHover("hoveredUtility", "more")
            onGamerProfileRequested: rail.gamerProfileRequested()
            onQuickControlsRequested: rail.quickControlsRequested()
            onTourRequested: rail.tourRequested()
            onLegalRequested: rail.legalRequested()
            onWindowFullScreenToggled: rail.windowFullScreenToggled()
            onGameFullScreenToggled: rail.gameFullScreenToggled()
        }
        }
    }
}
