import QtQuick
import Tolvane.Design

// A small capsule tag: a symbol and a text (the symbol may take a colour of its own) on a capsule filled with a
// colour at a low opacity.
Item {
    id: pill

    property string text
    property string symbol
    property color color: TolvaneTheme.secondary
    property color symbolColor: color
    property real symbolSize: textSize
    property color fill: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
    property int weight: Font.Medium
    property real textSize: TolvaneTheme.textSize.caption2
    property real horizontalPadding: 6
    property real verticalPadding: 2

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.fill
    }
    SymbolLabel {
        id: label
        x: pill.horizontalPadding
        y: pill.verticalPadding
        spacing: 3
        symbol: pill.symbol
        text: pill.text
        textSize: pill.textSize
        symbolSize: pill.symbolSize
        symbolColor: pill.symbolColor
        weight: pill.weight
        color: pill.color
    }
}
