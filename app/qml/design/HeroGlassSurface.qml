import QtQuick
import Tolvane.Design

// The stronger, tinted panel of hero and feature panels: regular material with an accent-to-indigo tint,
// the rim at intensity 1.25, an accent shadow and a deep black shadow.
Item {
    id: hero

    property real radius: 20
    default property alias content: body.data

    SoftShadow {
        z: -2
        shapeWidth: hero.width
        shapeHeight: hero.height
        cornerRadius: hero.radius
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.2)
        blurRadius: 28
        offsetY: 14
    }
    SoftShadow {
        z: -1
        shapeWidth: hero.width
        shapeHeight: hero.height
        cornerRadius: hero.radius
        color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
        blurRadius: 18
        offsetY: 8
    }
    GlassShape {
        anchors.fill: parent
        radius: hero.radius
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.regularMaterial)]
    }
    GlassShape {
        anchors.fill: parent
        radius: hero.radius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)),
                    TolvaneTheme.stop(0.5, TolvaneTheme.withAlpha(TolvaneTheme.indigo, 0.04)),
                    TolvaneTheme.stop(1, TolvaneTheme.clear)]
    }
    Item {
        id: body
        anchors.fill: parent
    }
    GlassShape {
        anchors.fill: parent
        radius: hero.radius
        strokeStops: TolvaneTheme.specularRim(1.25)
        strokeWidth: 1
    }
}
