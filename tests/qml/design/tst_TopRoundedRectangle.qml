import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "TopRoundedRectangle"
    width: 200
    height: 100
    when: windowShown
    visible: true

    Component {
        id: shapeComponent
        TopRoundedRectangle {}
    }

    function test_cornerSize_data() {
        return [
            { tag: "limited by half the height", width: 100, height: 30, radius: 20, corner: 15 },
            { tag: "limited by half the width", width: 24, height: 100, radius: 20, corner: 12 },
            { tag: "the radius itself", width: 100, height: 100, radius: 8, corner: 8 },
            { tag: "zero radius is a plain rectangle", width: 100, height: 30, radius: 0, corner: 0 }
        ]
    }

    function test_cornerSize(data) {
        const shape = createTemporaryObject(shapeComponent, this,
                                            { width: data.width, height: data.height, radius: data.radius })
        compare(shape.cornerSize, data.corner)
    }

    function test_onlyTheTopCornersAreRounded() {
        const shape = createTemporaryObject(shapeComponent, this,
                                            { width: 100, height: 30, radius: 20, fillColor: "#ff0000" })
        waitForRendering(shape)
        const image = grabImage(shape)
        compare(image.pixel(0, 29), Qt.rgba(1, 0, 0, 1), "bottom-left corner is square")
        compare(image.pixel(99, 29), Qt.rgba(1, 0, 0, 1), "bottom-right corner is square")
        verify(image.pixel(0, 0).g > 0.9, "top-left corner is cut: the white window shows there")
        verify(image.pixel(99, 0).g > 0.9, "top-right corner is cut: the white window shows there")
        compare(image.pixel(50, 0), Qt.rgba(1, 0, 0, 1), "top edge is straight between the corners")
    }
}
