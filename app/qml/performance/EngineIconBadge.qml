import QtQuick
import Tolvane.Design

// A card's symbol on a rounded square tinted at 14 %.
Rectangle {
    property string symbol
    property color tint: TolvaneTheme.accent

    implicitWidth: 36
    implicitHeight: 36
    radius: 9
    color: TolvaneTheme.withAlpha(tint, 0.14)

    SymbolIcon {
        anchors.centerIn: parent
        symbol: parent.symbol
        size: 17
        font.weight: Font.DemiBold
        color: parent.tint
    }
}
