import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Tolvane.Design

// The consoles page: the play stage, the header with its four tabs and the tab's section, or only the full-screen
// canvas while the stage fills the page. Files dropped anywhere go to the emulation host. Showing the page starts
// the model's handlers (the demo, the keyboard as the pad, play time); hiding or leaving it ends them. Building the
// page takes long, so the route keeps it while another section shows: hidden, it goes back to the state a new page
// starts from (the first tab, no filter, scrolled to the top), so that showing it again shows what a new one would.
// Every rule and text comes from the page's model (ConsolesWorkspaceModel). A tab the user picks eases in over
// 0.15 s, and entering or leaving the full-screen stage over 0.16 s, unless motion is reduced.
Item {
    id: page

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property var engine: model.engine

    // Hands the first local file of dropped addresses to the host; false when there is none.
    function dropFiles(urls) { return page.model.handleDrop(urls) }

    Binding {
        target: page.model
        property: "screenshotMode"
        value: TolvaneTheme.disableEntranceAnimations
    }
    readonly property bool keptWhileHidden: true

    Component.onCompleted: page.model.appear(page.Window.window)
    Component.onDestruction: page.model.disappear()
    onVisibleChanged: {
        if (visible) {
            page.model.appear(page.Window.window)
            return
        }
        page.model.disappear()
        page.model.returnToStart()
        scroll.scrollToStart()
        for (const ease of [sectionEase, canvasEase, scrollEase]) ease.complete()
    }

    // Under everything else, so that a drop target on the page (a console card's cover) takes what it wants
    // first; only a drag that carries a local file lights the page up.
    DropArea {
        id: drop
        objectName: "pageDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: function (event) { event.accepted = page.model.takesDrop(event.urls) }
        onDropped: function (event) {
            if (page.dropFiles(event.urls)) event.acceptProposedAction()
        }
    }
    // The page but the full-screen canvas.
    Item {
        id: body
        objectName: "consolesBody"
        anchors.fill: parent
        visible: !page.engine.isStageFullScreen

        // Everything of the page but the stage's live picture, drawn into a texture the view's size and again only
        // when it changes, instead of every card's shadows and glass again with each of the stage's frames. The
        // texture holds the view's own rectangle of the content, to the page's edges where the cards' shadows
        // fall, and is drawn over that rectangle pixel for pixel, under the view: the content itself is kept out
        // of the window's drawing but still lies where it is drawn, so it takes the pointer there. The software
        // renderer needs none: it redraws only what changed, the stage's picture, and in this Qt it does not see
        // an item leave content that it keeps out of the window, so a tab left behind would stay in the texture.
        ShaderEffectSource {
            objectName: "stillPicture"
            readonly property bool used: body.GraphicsInfo.api !== GraphicsInfo.Software
            anchors.fill: scroll
            visible: used
            sourceItem: used ? column : null
            hideSource: true
            sourceRect: Qt.rect(-column.x, scroll.contentY - column.y, width, height)
        }
        StudioScrollView {
            id: scroll
            objectName: "consolesScroll"
            anchors.fill: parent

            ColumnLayout {
                id: column
                objectName: "stillContent"
                x: 16
                y: 6
                width: scroll.width - 32
                spacing: 18

                HeroGlassSurface {
                    id: stageCard
                    objectName: "stageCard"
                    radius: 22
                    Layout.fillWidth: true
                    implicitHeight: 274 + 32
                    ConsoleStage {
                        id: stage
                        x: 16
                        y: 16
                        width: parent.width - 32
                        height: 274
                        model: page.model
                        reduceMotion: page.reduceMotion
                        liveHost: stageLive
                        onOpenGameRequested: gameChooser.open()
                        onAddCoreRequested: coreChooser.open()
                    }
                }
                WorkspaceSegmentHeader {
                    Layout.fillWidth: true
                    model: page.model
                    reduceMotion: page.reduceMotion
                }
                Loader {
                    id: section
                    objectName: "activeSection"
                    Layout.fillWidth: true
                    sourceComponent: page.model.activeTab === "cores" ? registry
                                   : page.model.activeTab === "inspector" ? inspector
                                   : page.model.activeTab === "downloads" ? downloads : matrix
                    onLoaded: if (!page.reduceMotion && page.model.tabChangeAnimated) sectionEase.restart()
                }
                // The bottom margin of 26 beyond the spacing.
                Item { Layout.preferredHeight: 8 }
            }
            // The stage's live picture, at the stage's place over the still rest of the page.
            Item {
                id: stageLive
                objectName: "stageLive"
                x: column.x + stageCard.x + stage.x
                y: column.y + stageCard.y + stage.y
                width: stage.width
                height: stage.height
            }
        }
    }
    Loader {
        id: fullScreenLoader
        objectName: "fullScreenLoader"
        anchors.fill: parent
        active: page.engine.isStageFullScreen
        // The sections and the canvas read the page from the Loader's context: this Qt's Loader cannot create
        // bound components.
        sourceComponent: FullScreenConsoleCanvas {
            model: page.model // qmllint disable unqualified
            onExitRequested: page.engine.isStageFullScreen = false // qmllint disable unqualified
        }
    }
    FadeIn {
        id: sectionEase
        target: section
        duration: 150
    }
    // What takes the page when the stage enters or leaves full screen eases in.
    FadeIn {
        id: canvasEase
        target: fullScreenLoader
        duration: 160
    }
    FadeIn {
        id: scrollEase
        target: body
        duration: 160
    }
    Connections {
        target: page.engine
        function onIsStageFullScreenChanged() {
            if (page.reduceMotion) return
            if (page.engine.isStageFullScreen) canvasEase.restart()
            else scrollEase.restart()
        }
    }
    DropOverlay {
        objectName: "dropOverlay"
        anchors.fill: parent
        visible: opacity > 0
        opacity: drop.containsDrag ? 1 : 0
        Behavior on opacity { enabled: !page.reduceMotion; NumberAnimation { duration: 150 } }
    }

    Component {
        id: matrix
        ConsolesMatrixSection {
            model: page.model // qmllint disable unqualified
            viewTop: scroll.contentY - column.y - section.y // qmllint disable unqualified
            // The tab lies below the stage and the header once placed.
            viewHeight: section.y > 0 ? scroll.height : 0 // qmllint disable unqualified
            laidOutWidth: column.width // qmllint disable unqualified
        }
    }
    Component {
        id: registry
        CoreRegistrySection { model: page.model } // qmllint disable unqualified
    }
    Component {
        id: inspector
        BinaryInspectorSection {
            model: page.model // qmllint disable unqualified
            onScanFolderRequested: folderChooser.open() // qmllint disable unqualified
            onOpenFileRequested: gameChooser.open() // qmllint disable unqualified
        }
    }
    Component {
        id: downloads
        DownloadsSection {
            model: page.model // qmllint disable unqualified
            onAddCoreRequested: coreChooser.open() // qmllint disable unqualified
        }
    }
    Connections {
        target: page.model
        function onGamePanelRequested() { gameChooser.open() }
    }

    FileDialog {
        id: gameChooser
        title: "Open or Extract Game (.zip, .rar, .7z, .iso, ROM, Folder)"
        fileMode: FileDialog.OpenFile
        onAccepted: page.model.openChosenGame(selectedFile)
    }
    FileDialog {
        id: coreChooser
        title: UserText.platformWording("Install Libretro Core (.dylib) or Engine")
        fileMode: FileDialog.OpenFile
        onAccepted: page.model.installChosenCore(selectedFile)
    }
    FolderDialog {
        id: folderChooser
        title: "Choose Folder(s) or External Drive to Scan for Console ISOs & Loaders"
        onAccepted: page.model.scanChosenFolder(selectedFolder)
    }
}
