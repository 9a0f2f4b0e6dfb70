import QtQuick
import Tolvane.Design

// A state of an engine: its symbol and label in the tint, on a capsule tinted at 12 % and outlined at 22 %.
Item {
    id: pill

    property string label
    property string symbol
    property color tint: TolvaneTheme.secondary

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 8

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(pill.tint, 0.12))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(pill.tint, 0.22))]
        strokeWidth: 1
    }
    SymbolLabel {
        id: row
        x: 9
        y: 4
        symbol: pill.symbol
        text: pill.label
        textSize: TolvaneTheme.textSize.caption
        color: pill.tint
    }
}
