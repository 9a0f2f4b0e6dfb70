import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The PC game library page: the toolbar, the import strip while an import reports progress, then the pane its model
// chooses (the Steam games as a grid or a list, the store catalogue, the standalone pane, or an empty state with its
// way out) beside the inspector column of the selected Steam game, and the detail sheets of a catalogue title and of
// an imported game. The whole page takes dropped files and folders for the store's import. Its own state is the view
// mode, whether a drag of files hovers and which catalogue title is inspected; the filter and the inspected imported
// game live in the model, the search and the selection in the store.
Item {
    id: page

    required property var model
    property string viewMode: "grid"
    // The catalogue title whose detail sheet is open, as {appID, title}; null while none is.
    property var inspectedStoreDef: null
    readonly property bool showsInspector: model.showsSteamGames && model.steamLibrary !== null
                                           && model.steamLibrary.hasSelectedGame === true
    readonly property bool isDropTargeted: dropTarget.containsDrag
    // The imported game whose detail sheet is open; empty while none is.
    readonly property string inspectedLocalGameID: model.localDetail ? model.localDetail.gameID : ""

    onInspectedStoreDefChanged: {
        if (inspectedStoreDef) model.detail.show(inspectedStoreDef.appID, inspectedStoreDef.title)
        else model.detail.clear()
    }

    // The file URLs among the dropped items, in drop order, go to the store's import, which switches the page to
    // the imported games once it has added one. A drop without any file URL is refused.
    function fileURLs(urls) { return urls.filter(url => url.toString().startsWith("file:")) }
    // Only a drag that offers a file lights the drop overlay: a link alone is no import.
    function acceptsDrag(urls) { return fileURLs(urls).length > 0 }
    function handleFileDrop(urls) {
        const files = fileURLs(urls)
        if (files.length === 0) return false
        model.importLocalFiles(files, () => page.showImportedGames())
        return true
    }
    function showImportedGames() { model.filter = "Custom" }
    function presentAddGamePanel() { addPanel.open() }

    // Below everything, so parts of the page with a drop target of their own take the drops made over them.
    DropArea {
        id: dropTarget
        objectName: "dropTarget"
        anchors.fill: parent
        onEntered: drag => drag.accepted = drag.hasUrls && page.acceptsDrag(drag.urls)
        onDropped: drop => {
            if (page.handleFileDrop(drop.urls)) drop.acceptProposedAction()
            else drop.accepted = false
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        LibraryToolbar {
            objectName: "libraryToolbar"
            Layout.fillWidth: true
            model: page.model
            viewMode: page.viewMode
            onViewModeChosen: mode => page.viewMode = mode
            onAddRequested: page.presentAddGamePanel()
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.5)
        }
        Rectangle {
            objectName: "importStrip"
            visible: page.model.importStatusMessage.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: stripRow.implicitHeight + 16
            color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
            RowLayout {
                id: stripRow
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 10
                Spinner {
                    running: parent.visible
                    implicitWidth: 16
                    implicitHeight: 16
                }
                Text {
                    objectName: "importStatus"
                    Layout.fillWidth: true
                    text: page.model.importStatusMessage
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    font.weight: Font.Medium
                    color: TolvaneTheme.primary
                }
            }
        }
        Rectangle {
            visible: page.model.importStatusMessage.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.18 * 0.5)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Loader {
                id: mainPane
                objectName: "mainPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: {
                    switch (page.model.mainPane) {
                    case "store": return storePane
                    case "custom": return standalonePane
                    case "games": return gamesPane
                    default: return emptyState
                    }
                }
            }
            Rectangle {
                visible: page.showsInspector
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.5)
            }
            Rectangle {
                visible: page.showsInspector
                Layout.fillHeight: true
                Layout.preferredWidth: 344
                color: TolvaneTheme.ultraThinMaterial
                Loader {
                    anchors.fill: parent
                    active: page.showsInspector
                    // The column reads the page from the Loader's context (see the panes below).
                    sourceComponent: SteamGameInspectorView {
                        inspector: page.model.inspector // qmllint disable unqualified
                        operations: page.model // qmllint disable unqualified
                    }
                }
            }
        }
    }

    // The detail sheet over the page; a click beside it closes it.
    Rectangle {
        objectName: "detailSheet"
        visible: page.inspectedStoreDef !== null
        anchors.fill: parent
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.35)
        MouseArea {
            anchors.fill: parent
            onClicked: page.inspectedStoreDef = null
            // The page behind does not scroll while a sheet is over it.
            onWheel: wheel => wheel.accepted = true
        }
        Loader {
            anchors.centerIn: parent
            active: page.inspectedStoreDef !== null
            // The sheet reads the page from the Loader's context (see the panes below).
            sourceComponent: SteamGameDetailModal {
                detail: page.model.detail // qmllint disable unqualified
                actions: page.model // qmllint disable unqualified
                onCloseRequested: page.inspectedStoreDef = null // qmllint disable unqualified
            }
        }
    }

    // The detail sheet of the inspected imported game; a click beside it closes it. The model ends the inspection
    // when the game leaves the list.
    Rectangle {
        objectName: "localDetailOverlay"
        visible: page.inspectedLocalGameID !== ""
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
            // The sheet reads the page from the Loader's context (see the panes below).
            sourceComponent: LocalGameDetailSheet {
                detail: page.model.localDetail // qmllint disable unqualified
                actions: page.model // qmllint disable unqualified
                onCloseRequested: page.model.localDetail.gameID = "" // qmllint disable unqualified
            }
        }
    }

    // While a drag of files hovers: the invitation to drop, over the whole page.
    Item {
        objectName: "dropOverlay"
        anchors.fill: parent
        visible: page.isDropTargeted

        Rectangle {
            anchors.fill: parent
            color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.45)
        }
        CardSurface {
            anchors.centerIn: parent
            width: dropCard.implicitWidth + 56
            height: dropCard.implicitHeight + 56
            radius: 20
            DashedRim {
                anchors.fill: parent
                radius: 20
            }
            Column {
                id: dropCard
                anchors.centerIn: parent
                spacing: 12
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "plus.rectangle.on.folder.fill"
                    size: 40
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.accent
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Drop to Add to Tolvane Library"
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.title3
                    font.weight: Font.Bold
                    color: TolvaneTheme.primary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: ".iso · .dmg · .exe · .msi · .zip · .7z · .tar · .cdr · .img · .app · .pkg · Folder"
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    font.weight: Font.Medium
                    color: TolvaneTheme.secondary
                }
            }
        }
    }

    AddGamePanel {
        id: addPanel
        objectName: "addGamePanel"
        actions: page.model
        onImported: page.showImportedGames()
    }

    // The panes read the page from the Loader's context: this Qt's Loader cannot create bound components.
    // qmllint disable unqualified
    Component {
        id: storePane
        StoreCatalogPane {
            model: page.model
            onInspect: (appID, title) => page.inspectedStoreDef = { appID: appID, title: title }
        }
    }
    Component {
        id: standalonePane
        StandalonePane {
            model: page.model
            onAddRequested: page.presentAddGamePanel()
        }
    }
    Component {
        id: gamesPane
        SteamGamesPane {
            model: page.model
            viewMode: page.viewMode
        }
    }
    Component {
        id: emptyState
        EmptyStateCard {
            objectName: "emptyState." + page.model.mainPane
            symbol: page.model.mainPane === "noEngine" ? "cpu"
                  : page.model.mainPane === "emptyLibrary" ? "gamecontroller" : page.model.noMatchSymbol
            title: page.model.mainPane === "noEngine" ? "No Windows Engine Installed"
                 : page.model.mainPane === "emptyLibrary" ? "Your Steam Library Is Empty" : page.model.noMatchTitle
            subtitle: page.model.mainPane === "noEngine"
                      ? UserText.platformWording("Install CrossOver or Whisky so Tolvane can read your Steam library and launch Windows games on Apple Silicon.")
                      : page.model.mainPane === "emptyLibrary"
                        ? "Open Steam in your bottle, install a game, and click Rescan. Tolvane discovers manifests directly without waiting for Steam."
                        : page.model.noMatchSubtitle
            primaryTitle: page.model.mainPane === "noEngine" ? "Open Engines"
                        : page.model.mainPane === "emptyLibrary" ? "Open Steam" : "Show All Games"
            onPrimaryAction: {
                if (page.model.mainPane === "noEngine") page.model.showSection("engines")
                else if (page.model.mainPane === "emptyLibrary") page.model.openSteamInBottle()
                else page.model.showAllGames()
            }
        }
    }
    // qmllint enable unqualified
}
