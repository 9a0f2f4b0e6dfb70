import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "BrandMark"
    width: 100
    height: 100
    when: windowShown
    visible: true

    Component {
        id: markComponent
        BrandMark { x: 20; y: 20 }
    }

    function isWhite(pixel) {
        return pixel.r > 0.94 && pixel.g > 0.94 && pixel.b > 0.94
    }

    function test_geometry_data() {
        return [
            { tag: "28", size: 28, corner: 6.72, shadowRadius: 3.92, shadowOffset: 1.68 },
            { tag: "10 keeps the minimum shadow", size: 10, corner: 2.4, shadowRadius: 2, shadowOffset: 1 }
        ]
    }

    function test_geometry(data) {
        const mark = createTemporaryObject(markComponent, this, { size: data.size })
        fuzzyCompare(mark.cornerRadius, data.corner, 1e-9)
        fuzzyCompare(mark.shadowRadius, data.shadowRadius, 1e-9)
        fuzzyCompare(mark.shadowOffset, data.shadowOffset, 1e-9)
        compare(mark.width, data.size)
        compare(mark.height, data.size)
    }

    // The packaged icon is the tile: its white gauge hub and arc over the accent-to-indigo ground.
    function test_packagedIconIsTheTile() {
        const mark = createTemporaryObject(markComponent, this, { size: 64 })
        verify(mark.showsIcon, "the application packages the asset")
        waitForRendering(mark)
        const image = grabImage(mark)
        verify(isWhite(image.pixel(32, 34)), "the gauge's hub")
        verify(isWhite(image.pixel(32, 19)), "the top of the gauge's arc")
        const ground = image.pixel(10, 10)
        verify(ground.b > ground.r && ground.b > 0.8, "a blue ground in the top-leading corner")
    }

    function test_withoutTheAssetTheGradientTileIsShown() {
        const mark = createTemporaryObject(markComponent, this, { size: 64, assetName: "no-such-asset" })
        verify(!mark.showsIcon)
        waitForRendering(mark)
        const ground = grabImage(mark).pixel(10, 10)
        fuzzyCompare(ground.b, TolvaneTheme.accent.b, 0.1)
        verify(ground.b > ground.r, "the accent end of the gradient")
    }
}
