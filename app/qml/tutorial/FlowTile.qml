import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// One stage of the road from a fresh machine to a playable library: its symbol coloured by the verdict (green
// done, orange missing, accent without a verdict), the title and a one-line detail.
RowLayout {
    id: tile

    property string symbol
    property string title
    property string detail
    // true, false, or undefined for no verdict.
    property var ok: undefined

    readonly property color verdictColor: ok === true ? TolvaneTheme.green
                                        : ok === false ? TolvaneTheme.orange : TolvaneTheme.accent

    spacing: 7

    Rectangle {
        objectName: "flowTileSymbolTile"
        implicitWidth: 26
        implicitHeight: 26
        radius: 8
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
        SymbolIcon {
            objectName: "flowTileSymbol"
            anchors.centerIn: parent
            symbol: tile.symbol
            size: 12
            font.weight: Font.DemiBold
            color: tile.verdictColor
        }
    }
    Column {
        Layout.fillWidth: true
        spacing: 1
        PageText {
            text: tile.title
            textStyle: "caption"
            font.weight: Font.DemiBold
        }
        PageText {
            objectName: "flowTileDetail"
            width: parent.width
            text: tile.detail
            textFormat: Text.PlainText
            textStyle: "caption2"
            color: TolvaneTheme.secondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
