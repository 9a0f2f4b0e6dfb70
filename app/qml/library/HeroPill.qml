import QtQuick
import Tolvane.Design

// A pill over the detail modal's hero: white text, an optional symbol, on a dark or tinted capsule.
Item {
    id: pill

    property string text
    property string symbol
    property color symbolColor: TolvaneTheme.white
    property color fill: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.65)
    property bool bordered: false

    implicitWidth: label.implicitWidth + 18
    implicitHeight: label.implicitHeight + 8

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.fill
        border.width: pill.bordered ? 0.75 : 0
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.2)
    }
    SymbolLabel {
        id: label
        x: 9
        y: 4
        spacing: 4
        symbol: pill.symbol
        text: pill.text
        textSize: TolvaneTheme.textSize.caption2
        weight: Font.Bold
        color: TolvaneTheme.white
        symbolColor: pill.symbolColor
    }
}
