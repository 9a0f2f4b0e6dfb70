import QtQuick
import QtQuick.Shapes
import Tolvane.Design

// A dashed line just inside a rounded rectangle's edge: 2 points wide, dashes of 8 points with gaps of 6, in the
// accent colour at 70 % opacity.
Shape {
    id: rim

    property real radius: 20
    readonly property real inset: 1
    readonly property real r: Math.max(0, Math.min(radius - inset, width / 2 - inset, height / 2 - inset))

    ShapePath {
        strokeWidth: 2
        strokeColor: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.7)
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        // In stroke widths.
        dashPattern: [4, 3]
        startX: rim.inset + rim.r
        startY: rim.inset

        PathLine { x: rim.width - rim.inset - rim.r; y: rim.inset }
        PathArc { x: rim.width - rim.inset; y: rim.inset + rim.r; radiusX: rim.r; radiusY: rim.r }
        PathLine { x: rim.width - rim.inset; y: rim.height - rim.inset - rim.r }
        PathArc { x: rim.width - rim.inset - rim.r; y: rim.height - rim.inset; radiusX: rim.r; radiusY: rim.r }
        PathLine { x: rim.inset + rim.r; y: rim.height - rim.inset }
        PathArc { x: rim.inset; y: rim.height - rim.inset - rim.r; radiusX: rim.r; radiusY: rim.r }
        PathLine { x: rim.inset; y: rim.inset + rim.r }
        PathArc { x: rim.inset + rim.r; y: rim.inset; radiusX: rim.r; radiusY: rim.r }
    }
}
