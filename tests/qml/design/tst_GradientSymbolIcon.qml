import QtQuick
import QtTest
import Tolvane.Design

// A symbol filled from white at its top to cyan at 0.85 at its bottom, over black, as the local cover's
// placeholder draws it.
TestCase {
    name: "GradientSymbolIcon"
    width: 120
    height: 120
    when: windowShown
    visible: true

    Component {
        id: symbolComponent
        Rectangle {
            property alias icon: icon
            width: 120
            height: 120
            color: "black"
            GradientSymbolIcon {
                id: icon
                anchors.centerIn: parent
                symbol: "stop.fill"
                size: 96
                stops: [TolvaneTheme.stop(0, TolvaneTheme.white),
                        TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.cyan, 0.85))]
            }
        }
    }

    function test_theSymbolRunsFromWhiteAtTheTopToCyanAtTheBottom() {
        const scene = createTemporaryObject(symbolComponent, this)
        const icon = scene.icon
        verify(icon.implicitWidth > 60 && icon.implicitHeight > 60, "sized as its glyph's line")
        waitForRendering(scene)
        const image = grabImage(scene)
        // The filled square's column through its middle, first and last lit rows.
        const x = 60
        let top = -1
        let bottom = -1
        for (let y = 0; y < 120; ++y) {
            if (image.pixel(x, y).g > 0.3) {
                if (top < 0) top = y
                bottom = y
            }
        }
        verify(top >= 0 && bottom - top > 40, "the glyph is drawn: " + top + " to " + bottom)
        const high = image.pixel(x, top + 2)
        const low = image.pixel(x, bottom - 2)
        verify(high.r > low.r + 0.3, "white above, " + high + " over " + low)
        const cyan = TolvaneTheme.cyan
        fuzzyCompare(low.g / low.b, cyan.g / cyan.b, 0.15)
        verify(low.b < 0.95, "at 0.85 over black: " + low)
    }
}
