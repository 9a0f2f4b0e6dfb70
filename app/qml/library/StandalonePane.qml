pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// Everything that is not a Steam game of the bottle: the header for local games, the imported games, the other
// PC stores' games and the programs found in the bottles, each list narrowed by the search.
StudioScrollView {
    id: pane

    required property var model

    objectName: "standalonePane"

    // The header's add button: the page presents its add panel.
    signal addRequested()

    ColumnLayout {
        x: 16
        y: 16
        width: pane.width - 32
        spacing: 14

        Item {
            objectName: "importHeader"
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 28

            CardSurface {
                anchors.fill: parent
                radius: 18
            }
            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.margins: 14
                spacing: 14

                Rectangle {
                    Layout.preferredWidth: 42
                    Layout.preferredHeight: 42
                    radius: 12
                    color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
                    SymbolIcon {
                        anchors.centerIn: parent
                        symbol: "square.and.arrow.down.on.square.fill"
                        size: TolvaneTheme.textSize.title2
                        color: TolvaneTheme.accent
                    }
                }
                Text {
                    text: "Import Local Games & Discs"
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                }
                InfoPointButton {
                    title: "Supported Local Formats"
                    message: "Drop or choose .iso, .dmg, .exe, .msi, .bat, .zip, .7z, .tar, .cdr, .img, .app, .pkg, or any PC game folder. Tolvane extracts icons, art, and launches classic games in Cinema Full Screen."
                    iconSize: 12
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                }
                SecondaryGlassButton {
                    id: autoFullScreenToggle
                    readonly property var controller: pane.model.fullScreen
                    readonly property bool isOn: controller !== null && controller.autoFullScreenClassicGames

                    objectName: "autoFullScreenToggle"
                    visible: controller !== null
                    horizontalPadding: 10
                    verticalPadding: 5
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: UserText.platformWording("Automatically opens classic 32-bit Windows games in Cinema Full Screen (black backdrop, hidden menu bar/Dock, fitted & centered, auto-restores on exit)")
                    contentItem: SymbolLabel {
                        symbol: autoFullScreenToggle.isOn ? "arrow.up.left.and.arrow.down.right" : "macwindow"
                        text: autoFullScreenToggle.isOn ? "Auto Full Screen: On" : "Auto Full Screen: Off"
                        symbolSize: 10.5
                        symbolColor: autoFullScreenToggle.isOn ? TolvaneTheme.green : TolvaneTheme.secondary
                    }
                    onClicked: controller.autoFullScreenClassicGames = !controller.autoFullScreenClassicGames
                }
                ProminentGlassButton {
                    objectName: "chooseFileOrFolderButton"
                    enabled: !pane.model.isImportingGame
                    horizontalPadding: 12
                    verticalPadding: 6
                    contentItem: SymbolLabel {
                        symbol: "plus"
                        text: pane.model.isImportingGame ? "Importing…" : "Choose File or Folder…"
                        color: TolvaneTheme.white
                    }
                    onClicked: pane.addRequested()
                }
            }
        }

        ColumnLayout {
            objectName: "importedSection"
            visible: pane.model.importedGames.count > 0
            Layout.fillWidth: true
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                SectionHeader { text: "Imported Games & Installers (" + pane.model.importedGames.count + ")" }
                Item { Layout.fillWidth: true }
                // Acts on every imported Windows game and installer of the store, not only those the search shows.
                SecondaryGlassButton {
                    objectName: "syncAllButton"
                    readonly property string helpText: "Extract icons, Hero/Box Art & binary info from every .iso/.exe/.app and sync into Steam"
                    horizontalPadding: 10
                    verticalPadding: 5
                    contentItem: SymbolLabel {
                        symbol: "sparkles.rectangle.stack"
                        text: "Build Icons, Art & Sync to Steam"
                    }
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: helpText
                    onClicked: pane.model.syncAllLocalGamesToSteam()
                }
            }
            Repeater {
                model: pane.model.importedGames
                // The rows' covers load through the store's cover loader; their menus install and reset covers in
                // its custom artwork.
                onItemAdded: (index, item) => {
                    item.artworkStore = Qt.binding(() => pane.model.customArtwork)
                    item.coverLoader = Qt.binding(() => pane.model.localCovers)
                }
                delegate: ImportedGameRow {
                    Layout.fillWidth: true
                    onInspectRequested: pane.model.localDetail.gameID = id
                    onSyncRequested: pane.model.syncLocalGameToSteam(id)
                    onRevealRequested: pane.model.revealImportedGame(id)
                    onStartRequested: pane.model.launchImportedGameWithID(id)
                    onEjectRequested: pane.model.ejectDisc(id)
                    onRemoveRequested: pane.model.removeImportedGame(id)
                }
            }
        }

        ColumnLayout {
            objectName: "externalSection"
            visible: pane.model.externalStoreGames.count > 0
            Layout.fillWidth: true
            spacing: 10
            SectionHeader { text: "Epic, Heroic, GOG & Battle.net Games (" + pane.model.externalStoreGames.count + ")" }
            Repeater {
                model: pane.model.externalStoreGames
                // The rows' covers load through the store's cover loader; their menus install and reset covers in
                // its custom artwork.
                onItemAdded: (index, item) => {
                    item.artworkStore = Qt.binding(() => pane.model.customArtwork)
                    item.coverLoader = Qt.binding(() => pane.model.localCovers)
                }
                delegate: ExternalStoreGameRow {
                    Layout.fillWidth: true
                    onPlayRequested: pane.model.launchExternalStoreGameWithID(id)
                }
            }
        }

        ColumnLayout {
            objectName: "programSection"
            Layout.fillWidth: true
            spacing: 10
            SectionHeader { text: "Scanned Bottle .exe Programs (" + pane.model.standalonePrograms.count + ")" }
            Item {
                objectName: "noProgramsCard"
                visible: pane.model.standalonePrograms.count === 0
                Layout.fillWidth: true
                implicitHeight: emptyRow.implicitHeight + 32

                CardSurface {
                    anchors.fill: parent
                    radius: 12
                }
                RowLayout {
                    id: emptyRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    SymbolIcon {
                        symbol: "terminal"
                        color: TolvaneTheme.secondary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "No non-Steam .exe programs found in your CrossOver or Tolvane bottles yet."
                        wrapMode: Text.Wrap
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.secondary
                    }
                    SecondaryGlassButton {
                        objectName: "rescanBottlesButton"
                        text: "Rescan Bottles"
                        horizontalPadding: 10
                        verticalPadding: 5
                        font.pixelSize: TolvaneTheme.textSize.caption
                        onClicked: pane.model.refreshEverything(false)
                    }
                }
            }
            Repeater {
                model: pane.model.standalonePrograms
                // The rows' covers load through the store's cover loader; their menus install and reset covers in
                // its custom artwork.
                onItemAdded: (index, item) => {
                    item.artworkStore = Qt.binding(() => pane.model.customArtwork)
                    item.coverLoader = Qt.binding(() => pane.model.localCovers)
                }
                delegate: BottleProgramRow {
                    Layout.fillWidth: true
                    onLaunchRequested: pane.model.launchStandaloneWithID(id)
                }
            }
        }
    }

    component SectionHeader: Text {
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.subheadline
        font.weight: Font.DemiBold
        color: TolvaneTheme.secondary
    }
}
