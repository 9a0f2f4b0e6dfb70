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
        BrandMark {}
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
        verify(!mark.showsIcon, "without the packaged icon the gradient tile is shown")
    }
}
