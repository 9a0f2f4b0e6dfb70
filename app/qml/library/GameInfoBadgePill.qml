import QtQuick
import Tolvane.Design

// One fact of a game as a small tinted capsule: its symbol and its one-line label in the tint, on the tint at a
// low opacity with a thin border of it.
GlassPillBadge {
    id: pill

    property string label
    // The name of one of the theme's colours.
    property string tintName: "secondary"

    objectName: "pill." + label
    text: label
    tint: TolvaneTheme[tintName]
    horizontalPadding: 8
    verticalPadding: 3.5
    spacing: 4
    symbolSize: 9.5
    fillOpacity: 0.13
    strokeOpacity: 0.24
}
