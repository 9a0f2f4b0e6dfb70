import QtQuick
import Tolvane.Design

// The state badge of the remote page's cards: the symbol and the title in the tint, on a capsule of the tint.
Item {
    id: badge

    property string title
    property string symbol
    property color tint: TolvaneTheme.secondary

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(badge.tint, 0.12))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(badge.tint, 0.22))]
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        SymbolIcon {
            symbol: badge.symbol
            size: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
            color: badge.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "badgeTitle"
            text: badge.title
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.Medium
            color: badge.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
