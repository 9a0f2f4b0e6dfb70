import QtQuick
import Tolvane.Design

// A chip over a game's cover: a symbol and a figure on a dark capsule with a faint white outline.
Item {
    id: chip

    property string symbol
    property color symbolColor: TolvaneTheme.white
    property real symbolSize: 9
    property string text
    property real textSize: 10.5
    property real horizontalPadding: 8
    property real spacing: 4

    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: row.implicitHeight + 7

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.72)
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16)
        border.width: 0.75
    }
    SymbolLabel {
        id: row
        anchors.centerIn: parent
        spacing: chip.spacing
        symbol: chip.symbol
        symbolSize: chip.symbolSize
        symbolColor: chip.symbolColor
        text: chip.text
        textSize: chip.textSize
        weight: Font.Bold
        color: TolvaneTheme.white
    }
}
