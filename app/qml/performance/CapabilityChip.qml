import QtQuick
import Tolvane.Design

// A machine fact on a capsule tinted with its colour.
Item {
    id: chip

    property string symbol
    property string label
    property color tint: TolvaneTheme.accent

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(chip.tint, 0.11))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(chip.tint, 0.22))]
        strokeWidth: 1
    }
    Row {
        id: row
        x: 10
        y: 5
        spacing: 5
        SymbolIcon {
            symbol: chip.symbol
            size: TolvaneTheme.textSize.caption2
            font.weight: Font.DemiBold
            color: chip.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        PageText {
            text: chip.label
            textStyle: "caption"
            font.weight: Font.Medium
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.88)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
