import QtQuick
import Tolvane.Design

// The full-window background behind the shell and behind pages that draw their own canvas: the window
// colour with an accent glow from the top-trailing corner and a cyan glow from the bottom-leading corner.
// The three are drawn once into one picture, kept until the size or the colours change, so every frame of the
// window blends one full-size picture instead of three. The layer covers exactly this item, so its picture
// maps 1:1 onto what it replaces, with the software renderer of a screenshot run as on the screen.
Item {
    id: canvas

    readonly property real accentGlowOpacity: TolvaneTheme.darkScheme ? 0.13 : 0.07
    readonly property real indigoGlowOpacity: TolvaneTheme.darkScheme ? 0.06 : 0.03
    readonly property real cyanGlowOpacity: TolvaneTheme.darkScheme ? 0.07 : 0.04

    layer.enabled: true

    Rectangle {
        anchors.fill: parent
        color: TolvaneTheme.windowBackground
    }
    RadialGlow {
        anchors.fill: parent
        centerX: width
        centerY: 0
        startRadius: 40
        endRadius: 680
        stops: [
            TolvaneTheme.stop(0.0, TolvaneTheme.withAlpha(TolvaneTheme.accent, canvas.accentGlowOpacity)),
            TolvaneTheme.stop(0.5, TolvaneTheme.withAlpha(TolvaneTheme.indigo, canvas.indigoGlowOpacity)),
            TolvaneTheme.stop(1.0, TolvaneTheme.clear)
        ]
    }
    RadialGlow {
        anchors.fill: parent
        centerX: 0
        centerY: height
        startRadius: 20
        endRadius: 520
        stops: [
            TolvaneTheme.stop(0.0, TolvaneTheme.withAlpha(TolvaneTheme.cyan, canvas.cyanGlowOpacity)),
            TolvaneTheme.stop(1.0, TolvaneTheme.clear)
        ]
    }
}
