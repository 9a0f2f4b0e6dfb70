import QtQuick
import Tolvane.Design

// A symbol and a text side by side, the label of the page's buttons and badges.
Row {
    id: label

    property string symbol
    property string text
    property real textSize: TolvaneTheme.textSize.caption
    property real symbolSize: textSize
    property int weight: Font.DemiBold
    property color color: TolvaneTheme.primary
    property color symbolColor: color

    spacing: 5

    SymbolIcon {
        visible: label.symbol.length > 0
        symbol: label.symbol
        size: label.symbolSize
        font.weight: label.weight
        color: label.symbolColor
        anchors.verticalCenter: parent.verticalCenter
    }
    ControlText {
        visible: label.text.length > 0
        text: label.text
        elide: Text.ElideNone
        font.pixelSize: label.textSize
        font.weight: label.weight
        color: label.color
        anchors.verticalCenter: parent.verticalCenter
    }
}
