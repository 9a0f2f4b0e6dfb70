import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design

// One console of the grid: its name and state, the core that runs it and the one action that suits it.
T.AbstractButton {
    id: tile

    required property var card
    readonly property bool ready: card.ready

    implicitHeight: row.implicitHeight + 24
    Accessible.role: Accessible.Button
    Accessible.name: tile.card.title

    background: CardSurface { radius: 12 }
    contentItem: Item {
        ColumnLayout {
            id: row
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7
            RowLayout {
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: tile.card.title
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                }
                GlassPillBadge {
                    text: tile.ready ? "READY" : "PLUG-IN"
                    tint: tile.ready ? TolvaneTheme.green : TolvaneTheme.orange
                    horizontalPadding: 7
                    verticalPadding: 2.5
                    fillOpacity: 0.15
                    strokeOpacity: 0
                }
            }
            RowLayout {
                spacing: 6
                SymbolIcon {
                    symbol: tile.ready ? "checkmark.seal.fill" : "puzzlepiece.extension"
                    size: 10
                    color: tile.ready ? TolvaneTheme.green : TolvaneTheme.secondary
                }
                Text {
                    Layout.fillWidth: true
                    text: tile.card.subtitle
                    elide: Text.ElideRight
                    font.family: "monospace"
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    color: TolvaneTheme.secondary
                }
                Text {
                    objectName: "actionWord"
                    text: tile.card.actionWord
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 10
                    font.weight: tile.card.accentAction ? Font.DemiBold : Font.Medium
                    color: tile.card.accentAction ? TolvaneTheme.accent : TolvaneTheme.secondary
                }
            }
        }
    }
}
