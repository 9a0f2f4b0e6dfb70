import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// Whisky and the graphics toolkit: whether the Whisky tool is there, the Whisky bottles the last rescan found,
// and whether the toolkit was imported, with its importer.
PageCard {
    id: card

    required property var model
    // Opens an address with the desktop (a bottle's folder in the file manager); tests put their own here.
    property var openExternally: function(address) { return Qt.openUrlExternally(address) }

    spacing: 14

    EngineCardHeader {
        symbol: "wineglass"
        tint: TolvaneTheme.purple
        title: UserText.platformWording("Whisky & Apple Game Porting Toolkit")
        subtitle: UserText.platformWording("Open-source Wine bottle fallback & standalone Apple D3DMetal runtime")
        EngineStatusPill {
            objectName: "whiskyPill"
            label: card.model.whiskyPill.label
            symbol: card.model.whiskyPill.symbol
            tint: TolvaneTheme.tint(card.model.whiskyPill.tint)
        }
        EngineStatusPill {
            objectName: "toolkitPill"
            label: card.model.toolkitPill.label
            symbol: card.model.toolkitPill.symbol
            tint: TolvaneTheme.tint(card.model.toolkitPill.tint)
        }
    }
    CardDivider {}
    PageText { text: UserText.platformWording("Detected Whisky Bottles"); textStyle: "subheadline"; font.weight: Font.Medium }
    Repeater {
        model: card.model.whiskyBottles
        Rectangle {
            id: bottle
            required property var modelData
            objectName: "whiskyBottle"
            Layout.fillWidth: true
            implicitHeight: bottleRow.implicitHeight + 16
            radius: 12
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.03)
            RowLayout {
                id: bottleRow
                x: 10
                y: 8
                width: parent.width - 20
                spacing: 10
                SymbolIcon { symbol: "cylinder.split.1x2"; color: TolvaneTheme.secondary }
                Column {
                    Layout.fillWidth: true
                    PageText { text: bottle.modelData.name; textStyle: "callout"; font.weight: Font.Medium }
                    PageText {
                        width: parent.width
                        text: bottle.modelData.path
                        textStyle: "caption"
                        color: TolvaneTheme.secondary
                        elide: Text.ElideMiddle
                    }
                }
                SecondaryGlassButton {
                    objectName: "revealButton"
                    text: "Reveal"
                    contentItem: SymbolLabel { symbol: "folder"; text: "Reveal"; weight: Font.Medium }
                    onClicked: card.openExternally(bottle.modelData.folderURL) // qmllint disable unqualified
                }
            }
        }
    }
    PageText {
        objectName: "whiskyEmpty"
        visible: card.model.whiskyBottles.length === 0
        text: card.model.whiskyEmptyText
        textStyle: "caption"
        color: TolvaneTheme.secondary
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: toolkitRow.implicitHeight + 20
        radius: 12
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.035)
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
        border.width: 1
        RowLayout {
            id: toolkitRow
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 10
            Column {
                Layout.fillWidth: true
                PageText {
                    text: UserText.platformWording("Apple Game Porting Toolkit (D3DMetal)")
                    textStyle: "subheadline"
                    font.weight: Font.Medium
                }
                PageText {
                    objectName: "toolkitCaption"
                    width: parent.width
                    text: card.model.toolkitCaption
                    textStyle: "caption"
                    color: TolvaneTheme.secondary
                    wrapMode: Text.WordWrap
                }
            }
            ProminentGlassButton {
                id: importButton
                objectName: "importToolkitButton"
                enabled: !card.model.isImportingToolkit
                text: UserText.platformWording("Import Apple GPTK (.dmg or folder)")
                contentItem: BusySymbolLabel {
                    busy: card.model.isImportingToolkit
                    symbol: "square.and.arrow.down"
                    text: UserText.platformWording("Import Apple GPTK (.dmg or folder)")
                }
                onClicked: importMenu.popup(importButton, 0, importButton.height)
            }
            // Qt's dialogs choose either files or folders: the button asks which first.
            Menu {
                id: importMenu
                objectName: "importMenu"
                TextMenuItem {
                    objectName: "importDiskImage"
                    text: "Disk Image (.dmg)…"
                    onTriggered: card.model.chooseToolkit(false)
                }
                TextMenuItem {
                    objectName: "importFolder"
                    text: "Folder…"
                    onTriggered: card.model.chooseToolkit(true)
                }
            }
        }
    }
}
