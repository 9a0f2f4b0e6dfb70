import QtQuick
import Tolvane.Design

// A small label on a filled capsule: the badges and counts of the hub's cards and headings.
Rectangle {
    id: capsule

    property string text
    property string symbol
    property real textSize: TolvaneTheme.textSize.caption2
    property int weight: Font.DemiBold
    property color textColor: TolvaneTheme.secondary
    property real horizontalPadding: 7
    property real verticalPadding: 2

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding
    radius: height / 2

    SymbolLabel {
        id: label
        anchors.centerIn: parent
        symbol: capsule.symbol
        text: capsule.text
        textSize: capsule.textSize
        weight: capsule.weight
        color: capsule.textColor
        spacing: 4
    }
}
