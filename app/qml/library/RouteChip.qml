import QtQuick
import Tolvane.Design

// A short label in a colour on a capsule of the colour at a low opacity: the route's engine and backend and the
// Steam Cloud state.
Item {
    id: chip

    property string label
    // The name of one of the theme's colours.
    property string tintName: "secondary"
    readonly property color tint: TolvaneTheme[tintName]

    objectName: "chip." + label
    implicitWidth: text.implicitWidth + 16
    implicitHeight: text.implicitHeight + 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: TolvaneTheme.withAlpha(chip.tint, 0.13)
    }
    Text {
        id: text
        x: 8
        y: 3
        text: chip.label
        color: chip.tint
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption2
        font.weight: Font.DemiBold
    }
}
