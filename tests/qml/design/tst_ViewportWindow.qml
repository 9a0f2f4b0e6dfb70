import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "ViewportWindow"

    Component {
        id: windowComponent
        ViewportWindow {}
    }

    // Content 1000 high seen through a viewport 300 high: the span is what shows, widened by the margin and cut to
    // the content, and empty while the content lies beyond the viewport.
    function test_spanOfTheContentInSight_data() {
        return [
            { tag: "viewport inside", viewTop: 400, margin: 0, top: 400, height: 300 },
            { tag: "margin widens both ways", viewTop: 400, margin: 32, top: 368, height: 364 },
            { tag: "content starts lower in the viewport", viewTop: -100, margin: 0, top: 0, height: 200 },
            { tag: "margin cut at the content's top", viewTop: 10, margin: 32, top: 0, height: 342 },
            { tag: "content ends inside the viewport", viewTop: 850, margin: 0, top: 850, height: 150 },
            { tag: "content wholly below", viewTop: -400, margin: 0, top: 0, height: 0 },
            { tag: "content below but within the margin", viewTop: -320, margin: 32, top: 0, height: 12 },
            { tag: "content wholly above", viewTop: 1200, margin: 32, top: 1000, height: 0 }
        ]
    }

    function test_spanOfTheContentInSight(data) {
        const span = createTemporaryObject(windowComponent, this,
                                           { viewTop: data.viewTop, viewHeight: 300, contentHeight: 1000,
                                             margin: data.margin })
        compare(span.top, data.top)
        compare(span.height, data.height)
    }

    // Content shorter than the viewport is shown whole.
    function test_shortContentIsWhole() {
        const span = createTemporaryObject(windowComponent, this, { viewTop: -50, viewHeight: 300, contentHeight: 120 })
        compare(span.top, 0)
        compare(span.height, 120)
    }
}
