import QtQuick
import QtTest
import Tolvane.Design

// The design system's pictures, shadows and shapes give up their scene-graph nodes when they have nothing to draw
// and make new ones when they draw again. Run on the scene graph the window draws with under X (OpenGL), where a
// dropped node the renderer kept visiting took the window down at the next frame.
TestCase {
    id: testCase
    name: "SceneGraphNodes"
    width: 420
    height: 200
    when: windowShown
    visible: true

    Rectangle {
        anchors.fill: parent
        color: "white"
    }
    ProminentGlassButton {
        id: button
        x: 20
        y: 20
        text: "Play"
    }
    // A shadow places itself around its shape: the item it stands in is the shape's place.
    Item {
        x: 220
        y: 40

        SoftShadow {
            id: shadow
            shapeWidth: 120
            shapeHeight: 60
            cornerRadius: 12
            blurRadius: 8
            color: "#ff000000"
        }
    }
    GlassShape {
        id: shape
        x: 20
        y: 120
        width: 120
        height: 50
        radius: 12
        fillStops: [TolvaneTheme.stop(0, "#ff0000ff"), TolvaneTheme.stop(1, "#ff0000ff")]
    }

    // The darkness of the window's pixel at the middle of `item`'s shape, from a frame drawn after the change.
    function shadeAt(item, x, y) {
        waitForRendering(item)
        const picture = grabImage(testCase)
        return picture.pixel(x, y)
    }

    function test_aProminentButtonTurnedDisabledAndBackWhileShown() {
        for (let i = 0; i < 20; ++i) {
            button.enabled = !button.enabled
            waitForRendering(button)
        }
        verify(button.enabled, "twenty toggles end where they began")
        compare(button.opacity, 1)
    }

    function test_aShadowWhoseColourTurnsClearDrawsNothingThenDrawsAgain() {
        for (let i = 0; i < 20; ++i) {
            shadow.color = "transparent"
            compare(shadeAt(shadow, 280, 70), Qt.rgba(1, 1, 1, 1), "a clear shadow leaves the page as it is")
            shadow.color = "#ff000000"
            verify(shadeAt(shadow, 280, 70).r < 0.5, "the shadow is drawn again once it has a colour")
        }
    }

    function test_aShapeWithNothingToDrawGivesUpItsNodeAndDrawsAgain() {
        for (let i = 0; i < 20; ++i) {
            shape.width = 0
            compare(shadeAt(shape, 80, 145), Qt.rgba(1, 1, 1, 1), "an empty shape leaves the page as it is")
            shape.width = 120
            compare(shadeAt(shape, 80, 145), Qt.rgba(0, 0, 1, 1), "the shape is drawn again once it has a size")
        }
    }
}
