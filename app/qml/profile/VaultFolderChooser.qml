import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Tolvane.Design

// The saves vault's folder chooser: it opens at the vault, lists the folders of the folder on show, makes new
// ones, and moves the vault to the folder picked in the list, or else to the folder on show, so an empty folder
// can be chosen from inside it. The profile model makes the folders and moves the vault.
Popup {
    id: chooser

    // The profile model: `vaultUrl`, `makeFolder(parent, name)` and `chooseVaultFolder(folder)`.
    required property var model
    // The folder on show, and a folder picked in its list (empty while none is).
    property url folder
    property url selectedFolder
    readonly property url chosenFolder: String(selectedFolder).length > 0 ? selectedFolder : folder
    // The folder that holds the folder on show (empty at the root), worked out from its address: the list's own
    // answer comes only once it has read the folder, and until then the way up would be shut where it opens.
    readonly property url enclosingFolder: {
        const address = String(folder).replace(/\/+$/, "")
        const cut = address.lastIndexOf("/")
        if (cut > "file://".length) return address.slice(0, cut)
        return address.length > "file://".length ? "file:///" : ""
    }
    readonly property string title: "Choose Tolvane Saves & Achievements Vault Folder"
    readonly property string message: "Tolvane will back up your non-Steam / CD / ISO saves and sealed achievement ledger here."
    readonly property string acceptLabel: "Use This Vault Folder"
    // True while the new folder's name is asked for.
    property bool naming: false

    function openAtVault() {
        show(model.vaultUrl)
        naming = false
        open()
    }
    function show(folderUrl) {
        folder = folderUrl
        selectedFolder = ""
    }
    function accept() {
        model.chooseVaultFolder(chosenFolder)
        close()
    }
    // Makes the folder inside the folder on show and shows it; false when it could not be made.
    function createFolder(name) {
        const made = model.makeFolder(folder, name)
        if (String(made).length === 0) return false
        show(made)
        naming = false
        return true
    }

    modal: true
    focus: true
    parent: T.Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: 560
    height: 440
    padding: 18
    background: Rectangle {
        radius: 14
        color: TolvaneTheme.windowBackground
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.12)
        border.width: 1
    }

    FolderListModel {
        id: folders
        folder: chooser.folder
        showFiles: false
        showHidden: false
        showDotAndDotDot: false
        sortCaseSensitive: false
    }

    contentItem: ColumnLayout {
        spacing: 10

        Text {
            objectName: "chooserTitle"
            Layout.fillWidth: true
            text: chooser.title
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.headline
            font.weight: Font.DemiBold
            color: TolvaneTheme.primary
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "chooserMessage"
            Layout.fillWidth: true
            text: chooser.message
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.secondary
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SecondaryGlassButton {
                objectName: "chooserUp"
                enabled: String(chooser.enclosingFolder).length > 0
                contentItem: SymbolIcon {
                    symbol: "chevron.left"
                    size: TolvaneTheme.textSize.callout
                    color: TolvaneTheme.primary
                }
                Accessible.name: "Enclosing Folder"
                onClicked: chooser.show(chooser.enclosingFolder)
            }
            Text {
                objectName: "chooserPath"
                Layout.fillWidth: true
                text: UserText.homeShortened(decodeURIComponent(String(chooser.folder).replace(/^file:\/\//, "")))
                elide: Text.ElideMiddle
                font.family: "monospace"
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.04)
            border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
            border.width: 1

            ListView {
                id: list
                objectName: "chooserFolders"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: folders
                delegate: ItemDelegate {
                    id: row
                    required property string fileName
                    required property url fileUrl
                    width: list.width // qmllint disable unqualified
                    height: 28
                    highlighted: String(chooser.selectedFolder) === String(row.fileUrl) // qmllint disable unqualified
                    background: Rectangle {
                        radius: 6
                        color: row.highlighted ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.18) : "transparent"
                    }
                    contentItem: Row {
                        spacing: 7
                        SymbolIcon {
                            symbol: "folder.fill"
                            size: TolvaneTheme.textSize.callout
                            color: TolvaneTheme.accent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: row.fileName
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            color: TolvaneTheme.primary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    onClicked: chooser.selectedFolder = row.fileUrl // qmllint disable unqualified
                    onDoubleClicked: chooser.show(row.fileUrl) // qmllint disable unqualified
                }
            }
        }
        RowLayout {
            objectName: "newFolderRow"
            visible: chooser.naming
            Layout.fillWidth: true
            spacing: 8
            TextField {
                id: folderName
                objectName: "newFolderName"
                Layout.fillWidth: true
                placeholderText: "Folder name"
                Accessible.name: "Folder name"
                onAccepted: createButton.clicked()
            }
            SecondaryGlassButton {
                id: createButton
                objectName: "createFolderButton"
                text: "Create"
                enabled: folderName.text.trim().length > 0
                onClicked: if (chooser.createFolder(folderName.text.trim())) folderName.clear()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SecondaryGlassButton {
                objectName: "newFolderButton"
                text: "New Folder"
                onClicked: {
                    chooser.naming = true
                    folderName.forceActiveFocus()
                }
            }
            Item { Layout.fillWidth: true }
            SecondaryGlassButton {
                objectName: "chooserCancel"
                text: "Cancel"
                onClicked: chooser.close()
            }
            ProminentGlassButton {
                objectName: "chooserAccept"
                text: chooser.acceptLabel
                enabled: String(chooser.chosenFolder).length > 0
                onClicked: chooser.accept()
            }
        }
    }
}
