import QtQuick
import Tolvane.Design

// The standard card: ultra-thin material with a white top sheen, the rim at intensity 1 and two soft
// shadows. Children are laid on top of the surface.
Item {
    id: card

    property real radius: 16
    default property alias content: body.data

    SoftShadow {
        z: -2
        shapeWidth: card.width
        shapeHeight: card.height
        cornerRadius: card.radius
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.11)
        blurRadius: 22
        offsetY: 10
    }
    SoftShadow {
        z: -1
        shapeWidth: card.width
        shapeHeight: card.height
        cornerRadius: card.radius
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.18)
        blurRadius: 2
        offsetY: 1
    }
    GlassShape {
        anchors.fill: parent
        radius: card.radius
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.ultraThinMaterial)]
    }
    GlassShape {
        anchors.fill: parent
        radius: card.radius
        fillDirection: GlassShape.TopToCenter
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.07)),
                    TolvaneTheme.stop(1, TolvaneTheme.clear)]
    }
    Item {
        id: body
        anchors.fill: parent
    }
    GlassShape {
        anchors.fill: parent
        radius: card.radius
        strokeStops: TolvaneTheme.specularRim(1)
        strokeWidth: 1
    }
}
