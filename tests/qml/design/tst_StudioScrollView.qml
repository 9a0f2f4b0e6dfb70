import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "StudioScrollView"
    width: 400
    height: 300
    when: windowShown
    visible: true

    Component {
        id: viewComponent
        StudioScrollView {
            width: 200
            height: 100
            Rectangle { width: 150; height: 400; color: "steelblue" }
        }
    }

    function cleanup() {
        TolvaneTheme.disableScrollViewsForSnapshot = false
    }

    // While screenshots are rendered nothing scrolls: the content is framed from the top-leading corner to the
    // full width, and to the full height unless only the horizontal axis was asked for; the frame is clipped.
    function test_snapshotFramesTheContent_data() {
        return [
            { tag: "both axes", axes: Qt.Horizontal | Qt.Vertical, width: 200, height: 100 },
            { tag: "vertical", axes: Qt.Vertical, width: 200, height: 100 },
            { tag: "horizontal only keeps the content's height", axes: Qt.Horizontal, width: 200, height: 400 }
        ]
    }

    function test_snapshotFramesTheContent(data) {
        TolvaneTheme.disableScrollViewsForSnapshot = true
        const view = createTemporaryObject(viewComponent, this, { axes: data.axes })
        verify(!view.scrolls)
        compare(view.contentItem.x, 0)
        compare(view.contentItem.y, 0)
        compare(view.contentItem.width, data.width)
        compare(view.contentItem.height, data.height)
        verify(view.clip)
        mouseDrag(view, 100, 80, 0, -60)
        compare(view.contentItem.mapToItem(view, 0, 0).y, 0, "the content does not move")
    }

    function test_normalViewScrollsItsAxis() {
        const view = createTemporaryObject(viewComponent, this, { axes: Qt.Vertical })
        verify(view.scrolls)
        compare(view.contentItem.width, 200)
        compare(view.contentItem.height, 400)
        mouseDrag(view, 100, 80, 0, -60)
        tryVerify(function() { return view.contentItem.mapToItem(view, 0, 0).y < 0 }, 2000)
    }
}
