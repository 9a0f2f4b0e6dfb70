import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design

// The add-game panel. The desktop's choosers pick files or a folder, never both at once, so the panel offers one of
// each: several files with the supported extensions (or any file), or one game folder. What is chosen goes to the
// import of `actions`, which runs the store's; `imported` is emitted once that import has added a game.
Popup {
    id: panel

    required property var actions
    readonly property string panelTitle: "Add Game, Archive (.zip / .rar / .7z), Disc Image, or ROM"
    readonly property string message: "Choose a .zip, .rar, .7z, .nkit.iso, .iso, .dmg, .exe, .msi, .app, .pkg, console ROM, or game folder."
    readonly property string prompt: "Add to Tolvane"
    // The choosers, for the tests.
    readonly property alias filesChooser: filesChooser
    readonly property alias folderChooser: folderChooser

    signal imported()

    // Hands the chosen files or folder to the import; nothing chosen does nothing.
    function importChosen(urls) {
        if (urls.length === 0) return
        close()
        panel.actions.importLocalFiles(urls, () => panel.imported())
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 22
    background: CardSurface { radius: 18 }

    contentItem: ColumnLayout {
        spacing: 12

        Text {
            Layout.maximumWidth: 460
            text: panel.panelTitle
            wrapMode: Text.Wrap
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.title3
            font.weight: Font.Bold
            color: TolvaneTheme.primary
        }
        Text {
            Layout.maximumWidth: 460
            text: panel.message
            wrapMode: Text.Wrap
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.secondary
        }
        RowLayout {
            Layout.topMargin: 6
            spacing: 8

            SecondaryGlassButton {
                objectName: "cancelAddButton"
                text: "Cancel"
                font.pixelSize: TolvaneTheme.textSize.caption
                onClicked: panel.close()
            }
            Item { Layout.fillWidth: true }
            SecondaryGlassButton {
                objectName: "chooseFolderButton"
                horizontalPadding: 12
                verticalPadding: 6
                contentItem: SymbolLabel {
                    symbol: "folder"
                    text: "Game Folder…"
                }
                onClicked: folderChooser.open()
            }
            ProminentGlassButton {
                objectName: "chooseFilesButton"
                horizontalPadding: 12
                verticalPadding: 6
                contentItem: SymbolLabel {
                    symbol: "doc.on.doc"
                    text: "Files…"
                    color: TolvaneTheme.white
                }
                onClicked: filesChooser.open()
            }
        }
    }

    FileChooser {
        id: filesChooser
        title: panel.panelTitle
        acceptLabel: panel.prompt
        fileMode: 1
        nameFilters: panel.actions.addGameNameFilters
        onAccepted: panel.importChosen(filesChooser.selectedFiles)
    }
    FileChooser {
        id: folderChooser
        folder: true
        title: panel.panelTitle
        acceptLabel: panel.prompt
        onAccepted: panel.importChosen([folderChooser.selectedFolder])
    }
}
