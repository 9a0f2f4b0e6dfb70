import QtQuick
import Tolvane.Design

// One summary tile: the symbol in its tint beside the label, the value, and a small sub-line.
ProfileCard {
    id: tile

    property string label
    property string value
    property string sub
    property string symbol
    property color tint: TolvaneTheme.accent

    radius: 12
    padding: 11
    spacing: 4

    Row {
        width: parent.width
        spacing: 5
        SymbolIcon {
            id: icon
            symbol: tile.symbol
            size: TolvaneTheme.textSize.callout
            font.weight: Font.Bold
            color: tile.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: parent.width - icon.width - parent.spacing
            text: tile.label
            elide: Text.ElideRight
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Text {
        objectName: "tileValue"
        width: parent.width
        text: tile.value
        elide: Text.ElideRight
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.title3
        font.weight: Font.Bold
        color: TolvaneTheme.primary
    }
    Text {
        objectName: "tileSub"
        width: parent.width
        text: tile.sub
        elide: Text.ElideRight
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption
        color: TolvaneTheme.secondary
    }
}
