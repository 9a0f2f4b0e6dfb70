import QtQuick
import Tolvane.Design

// The full-window background behind the shell and behind pages that draw their own canvas: the window
// colour with an accent glow from the top-trailing corner and a cyan glow from the bottom-leading corner,
// drawn once into one picture, kept until the size or the colours change, so every frame of the window draws
// one full-size opaque picture instead of blending three.
GlowBackdrop {
    id: canvas

    readonly property real accentGlowOpacity: TolvaneTheme.darkScheme ? 0.13 : 0.07
    readonly property real indigoGlowOpacity: TolvaneTheme.darkScheme ? 0.06 : 0.03
    readonly property real cyanGlowOpacity: TolvaneTheme.darkScheme ? 0.07 : 0.04

    color: TolvaneTheme.windowBackground
    glows: [
        {
            centerX: canvas.width,
            centerY: 0,
            startRadius: 40,
            endRadius: 680,
            stops: [
                TolvaneTheme.stop(0.0, TolvaneTheme.withAlpha(TolvaneTheme.accent, canvas.accentGlowOpacity)),
                TolvaneTheme.stop(0.5, TolvaneTheme.withAlpha(TolvaneTheme.indigo, canvas.indigoGlowOpacity)),
                TolvaneTheme.stop(1.0, TolvaneTheme.clear)
            ]
        },
        {
            centerX: 0,
            centerY: canvas.height,
            startRadius: 20,
            endRadius: 520,
            stops: [
                TolvaneTheme.stop(0.0, TolvaneTheme.withAlpha(TolvaneTheme.cyan, canvas.cyanGlowOpacity)),
                TolvaneTheme.stop(1.0, TolvaneTheme.clear)
            ]
        }
    ]
}
