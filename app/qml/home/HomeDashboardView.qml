import QtQuick
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.Library
import "HomeMotion.js" as HomeMotion

// The home page: one scrolling column of the spotlight carousel (unless the full gallery replaces it) and the shelf
// section (header, discovery filters, then the games or the empty state), with the Steam game and imported game
// detail sheets over it. Every list and text comes from the model; the page keeps only which card the pointer is
// over.
Item {
    id: page

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion
    // The hover key of the card under the pointer, or empty.
    property string hoveredCardID: ""

    objectName: "homeDashboard"

    // The add panel and the cover picker, each made the first time it is asked for: most visits open neither.
    property AddGamePanel addPanel: null
    property CoverImageDialog coverDialog: null

    function openAddPanel() {
        if (addPanel === null) addPanel = addPanelComponent.createObject(page)
        addPanel.open()
    }

    // The cover picker of a card's upload button.
    function chooseCover(artKey, title, targetPath, workingDirectory) {
        if (coverDialog === null) coverDialog = coverDialogComponent.createObject(page)
        coverDialog.artKey = artKey
        coverDialog.gameTitle = title
        coverDialog.localTargetPath = targetPath
        coverDialog.localWorkingDir = workingDirectory
        coverDialog.open()
    }

    StudioScrollView {
        id: scroll
        objectName: "homeScroll"
        anchors.fill: parent

        Item {
            width: scroll.width
            height: column.height + 14 + 26

            Column {
                id: column
                x: 16
                y: 14
                width: parent.width - 32
                spacing: page.model.isFullPageGallery ? 16 : 20
                Behavior on spacing {
                    enabled: !page.reduceMotion
                    NumberAnimation { duration: HomeMotion.fullGallery; easing.type: Easing.OutQuad }
                }

                // The spotlight comes in from the top edge as it fades in, and leaves the same way, while the shelf
                // section below moves up or down with it.
                Item {
                    id: spotlightSlot
                    objectName: "spotlightSlot"
                    readonly property bool shown: !page.model.isFullPageGallery && page.model.activeSpotlightPosition >= 0
                    property real reveal: shown ? 1 : 0
                    width: parent.width
                    height: carousel.implicitHeight * reveal
                    visible: reveal > 0
                    clip: reveal < 1
                    Behavior on reveal {
                        enabled: !page.reduceMotion
                        NumberAnimation { duration: HomeMotion.fullGallery; easing.type: Easing.OutQuad }
                    }

                    SpotlightCarousel {
                        id: carousel
                        y: -(1 - spotlightSlot.reveal) * height
                        width: parent.width
                        height: implicitHeight
                        opacity: spotlightSlot.reveal
                        model: page.model
                        reduceMotion: page.reduceMotion
                    }
                }
                Column {
                    id: shelf
                    objectName: "shelfSection"
                    width: parent.width
                    spacing: 16

                    ShelfHeader {
                        width: parent.width
                        model: page.model
                        reduceMotion: page.reduceMotion
                    }
                    DiscoveryFilterStrip {
                        width: parent.width
                        model: page.model
                        reduceMotion: page.reduceMotion
                    }
                    ShelfGallery {
                        id: gallery
                        visible: page.model.shelfTotal > 0
                        width: parent.width
                        height: visible ? implicitHeight : 0
                        model: page.model
                        page: page
                        viewTop: scroll.contentY - column.y - shelf.y - gallery.y
                        viewHeight: scroll.height
                    }
                    ShelfEmptyState {
                        visible: page.model.shelfTotal === 0
                        width: parent.width
                        height: visible ? implicitHeight : 0
                        model: page.model
                        onAddLocalGameRequested: page.openAddPanel()
                    }
                }
            }
        }
    }

    // The detail sheet of the inspected Steam game; a click beside it closes it.
    Rectangle {
        objectName: "detailSheet"
        visible: page.model.inspectedAppID !== null && page.model.inspectedAppID !== undefined
        anchors.fill: parent
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.35)
        MouseArea {
            anchors.fill: parent
            onClicked: page.model.closeInspector()
            // The page behind does not scroll while a sheet is over it.
            onWheel: wheel => wheel.accepted = true
        }
        Loader {
            anchors.centerIn: parent
            active: parent.visible
            sourceComponent: SteamGameDetailModal {
                detail: page.model.detail // qmllint disable unqualified
                actions: page.model // qmllint disable unqualified
                onCloseRequested: page.model.closeInspector() // qmllint disable unqualified
            }
        }
    }
    // The detail sheet of the inspected imported game; a click beside it closes it, and so does the game leaving
    // the list.
    Rectangle {
        objectName: "localDetailOverlay"
        visible: page.model.localDetail.gameID !== ""
        anchors.fill: parent
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.35)
        MouseArea {
            anchors.fill: parent
            onClicked: page.model.localDetail.gameID = ""
            // The page behind does not scroll while a sheet is over it.
            onWheel: wheel => wheel.accepted = true
        }
        Loader {
            anchors.centerIn: parent
            active: parent.visible
            sourceComponent: LocalGameDetailSheet {
                detail: page.model.localDetail // qmllint disable unqualified
                actions: page.model // qmllint disable unqualified
                onCloseRequested: page.model.localDetail.gameID = "" // qmllint disable unqualified
            }
        }
    }
    Component {
        id: addPanelComponent
        AddGamePanel {
            objectName: "addGamePanel"
            actions: page.model // qmllint disable unqualified
            onImported: page.model.showLibrary() // qmllint disable unqualified
        }
    }
    Component {
        id: coverDialogComponent
        CoverImageDialog {
            artworkStore: page.model.customArtwork // qmllint disable unqualified
        }
    }
}
