import QtQuick
import Tolvane.Design
import Tolvane.Shell
import "RailDestinations.js" as RailDestinations
import "ShellRules.js" as ShellRules

// The canvas's slim header: the section title (or the switcher of the destination's sections), the offline
// pill, the running-game pill and the search capsule.
Item {
    id: header

    property string selectedSection: "home"
    property bool isOnline: true
    property string runningTitle
    property string badgeText
    property bool isGameCinemaActive: false
    property bool gameFullScreenAvailable: false
    property bool minimizeAvailable: false
    property bool stopAvailable: false
    property bool showSearchOverlay: false
    property string searchQuery
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property string titleSlot: ShellRules.titleSlot(selectedSection)
    readonly property alias searchCapsule: search

    signal sectionSelected(string section)
    signal queryEdited(string query)
    signal searchCleared()
    signal gameFullScreenToggled()
    signal minimizeRequested()
    signal stopRequested()

    objectName: "header"
    // As tall as its tallest shown item, padded 12 on top and 8 below: about 40 with the title alone. (The row
    // centres its items, so it takes no height from them.)
    readonly property real contentHeight: Math.max(titleSlotItem.height,
                                                   offline.visible ? offline.implicitHeight : 0,
                                                   running.visible ? running.implicitHeight : 0,
                                                   search.visible ? search.implicitHeight : 0)
    implicitHeight: contentHeight + 12 + 8

    Row {
        id: row
        x: 16
        y: 12
        width: header.width - 32
        height: header.height - 20
        spacing: 12

        Item {
            id: titleSlotItem
            width: Math.max(0, row.width - trailing.width - row.spacing)
            height: Math.max(switcher.visible ? switcher.implicitHeight : 0, title.visible ? title.implicitHeight : 0)
            anchors.verticalCenter: parent.verticalCenter
            SectionSwitcher {
                id: switcher
                objectName: "sectionSwitcher"
                visible: header.titleSlot === "switcher"
                anchors.verticalCenter: parent.verticalCenter
                sections: visible ? RailDestinations.of(header.selectedSection).sections : []
                selectedSection: header.selectedSection
                onSectionSelected: (section) => header.sectionSelected(section)
            }
            Text {
                id: title
                objectName: "sectionTitle"
                visible: header.titleSlot === "title"
                anchors.verticalCenter: parent.verticalCenter
                text: visible ? StudioSections.title(header.selectedSection) : ""
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                font.letterSpacing: -0.18
                color: TolvaneTheme.primary
            }
        }
        Row {
            id: trailing
            spacing: 12
            anchors.verticalCenter: parent.verticalCenter
            OfflinePill {
                id: offline
                visible: !header.isOnline
                anchors.verticalCenter: parent.verticalCenter
            }
            RunningGamePill {
                id: running
                visible: header.runningTitle.length > 0
                title: header.runningTitle
                badgeText: header.badgeText
                isGameCinemaActive: header.isGameCinemaActive
                fullScreenAvailable: header.gameFullScreenAvailable
                minimizeAvailable: header.minimizeAvailable
                stopAvailable: header.stopAvailable
                reduceMotion: header.reduceMotion
                anchors.verticalCenter: parent.verticalCenter
                onFullScreenToggled: header.gameFullScreenToggled()
                onMinimizeRequested: header.minimizeRequested()
                onStopRequested: header.stopRequested()
            }
            SearchCapsule {
                id: search
                // Comes and goes with a 0.16 s ease-out fade, unless motion is reduced.
                property real presence: ShellRules.searchCapsuleShown(header.showSearchOverlay, header.selectedSection)
                                        ? 1 : 0
                Behavior on presence {
                    enabled: !header.reduceMotion
                    NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
                }
                visible: presence > 0
                opacity: presence
                query: header.searchQuery
                overlayShown: header.showSearchOverlay
                anchors.verticalCenter: parent.verticalCenter
                onQueryEdited: (query) => header.queryEdited(query)
                onCleared: header.searchCleared()
            }
        }
    }
}
