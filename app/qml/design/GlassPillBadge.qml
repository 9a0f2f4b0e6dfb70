import QtQuick
import Tolvane.Design

// A tinted capsule label for states and tags; its text is never truncated or squeezed. The measurements and
// opacities default to the design system's badge; smaller pills set their own.
Item {
    id: badge

    property string text
    property string symbol
    property color tint: TolvaneTheme.accent
    property real horizontalPadding: 9
    property real verticalPadding: 4
    property real spacing: 5
    property real symbolSize: 10
    property real fillOpacity: 0.14
    property real strokeOpacity: 0.26

    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: row.implicitHeight + 2 * verticalPadding

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(badge.tint, badge.fillOpacity))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(badge.tint, badge.strokeOpacity))]
        strokeWidth: 0.75
    }
    Row {
        id: row
        x: badge.horizontalPadding
        y: badge.verticalPadding
        spacing: badge.spacing

        SymbolIcon {
            objectName: "badgeSymbol"
            visible: badge.symbol.length > 0
            symbol: badge.symbol
            size: badge.symbolSize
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
