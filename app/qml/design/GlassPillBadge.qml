import QtQuick
import Tolvane.Design

// A tinted capsule label for states and tags; its text is never truncated or squeezed.
Item {
    id: badge

    property string text
    property string symbol
    property color tint: TolvaneTheme.accent

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 8

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(badge.tint, 0.14))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(badge.tint, 0.26))]
        strokeWidth: 0.75
    }
    Row {
        id: row
        x: 9
        y: 4
        spacing: 5

        SymbolIcon {
            objectName: "badgeSymbol"
            visible: badge.symbol.length > 0
            symbol: badge.symbol
            size: 10
            font.weight: Font.DemiBold
            color: badge.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            objectName: "badgeText"
            text: badge.text
            color: badge.tint
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption2
            font.weight: Font.DemiBold
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
