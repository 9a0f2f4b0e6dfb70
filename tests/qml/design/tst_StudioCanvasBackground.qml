import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "StudioCanvasBackground"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: canvasComponent
        StudioCanvasBackground { width: 1180; height: 740 }
    }

    function cleanup() {
        TolvaneTheme.darkScheme = true
    }

    // Inside the start radius of the top-trailing glow the canvas is the accent at the scheme's opacity over the
    // window colour; the bottom-leading glow does not reach that corner.
    function test_accentGlowOpacity_data() {
        return [
            { tag: "dark", dark: true, opacity: 0.13 },
            { tag: "light", dark: false, opacity: 0.07 }
        ]
    }

    function test_accentGlowOpacity(data) {
        TolvaneTheme.darkScheme = data.dark
        const canvas = createTemporaryObject(canvasComponent, this)
        compare(canvas.accentGlowOpacity, data.opacity)
        waitForRendering(canvas)
        const probe = grabImage(canvas).pixel(1170, 8)
        const bg = TolvaneTheme.windowBackground
        const accent = TolvaneTheme.accent
        const expected = [bg.r * (1 - data.opacity) + accent.r * data.opacity,
                          bg.g * (1 - data.opacity) + accent.g * data.opacity,
                          bg.b * (1 - data.opacity) + accent.b * data.opacity]
        fuzzyCompare(probe.r, expected[0], 3 / 255)
        fuzzyCompare(probe.g, expected[1], 3 / 255)
        fuzzyCompare(probe.b, expected[2], 3 / 255)
    }

    // The canvas is drawn once into a picture: a change of scheme draws it again, on the canvas already shown.
    function test_aSchemeChangeRedrawsTheShownCanvas() {
        TolvaneTheme.darkScheme = true
        const canvas = createTemporaryObject(canvasComponent, this)
        waitForRendering(canvas)
        const dark = grabImage(canvas).pixel(590, 370)
        TolvaneTheme.darkScheme = false
        waitForRendering(canvas)
        const light = grabImage(canvas).pixel(590, 370)
        const bg = TolvaneTheme.windowBackground
        verify(Math.abs(light.r - dark.r) + Math.abs(light.g - dark.g) + Math.abs(light.b - dark.b) > 0.5,
               "the light canvas differs from the dark one")
        fuzzyCompare(light.r, bg.r, 2 / 255)
        fuzzyCompare(light.g, bg.g, 2 / 255)
        fuzzyCompare(light.b, bg.b, 2 / 255)
    }

    function test_farFromBothGlowsIsTheWindowColour() {
        const canvas = createTemporaryObject(canvasComponent, this)
        waitForRendering(canvas)
        const probe = grabImage(canvas).pixel(590, 370)
        const bg = TolvaneTheme.windowBackground
        fuzzyCompare(probe.r, bg.r, 2 / 255)
        fuzzyCompare(probe.g, bg.g, 2 / 255)
        fuzzyCompare(probe.b, bg.b, 2 / 255)
    }
}
