import QtQuick
import QtQuick.Shapes

// A rectangle rounded only at the top, for banners and headers that sit on top of a panel. The corner size is
// the smallest of half the width, half the height and `radius`; a change of radius is not animated.
Shape {
    id: shape

    property real radius: 0
    property color fillColor: "transparent"
    readonly property real cornerSize: Math.max(0, Math.min(width / 2, height / 2, radius))

    ShapePath {
        strokeWidth: -1
        fillColor: shape.fillColor
        startX: 0
        startY: shape.height
        PathLine { x: 0; y: shape.cornerSize }
        PathQuad { x: shape.cornerSize; y: 0; controlX: 0; controlY: 0 }
        PathLine { x: shape.width - shape.cornerSize; y: 0 }
        PathQuad { x: shape.width; y: shape.cornerSize; controlX: shape.width; controlY: 0 }
        PathLine { x: shape.width; y: shape.height }
        PathLine { x: 0; y: shape.height }
    }
}
