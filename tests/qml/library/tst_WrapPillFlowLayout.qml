import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Library

TestCase {
    id: testCase
    name: "WrapPillFlowLayout"
    width: 600
    height: 400
    when: windowShown
    visible: true

    Component {
        id: layoutComponent
        WrapPillFlowLayout {
            property alias sizes: repeater.model
            Repeater {
                id: repeater
                Rectangle {
                    required property var modelData
                    implicitWidth: modelData[0]
                    implicitHeight: modelData[1]
                }
            }
        }
    }
    Component {
        id: pillComponent
        GameInfoBadgePill {}
    }

    // The children the layout places, in order (the Repeater itself takes no place).
    function placed(layout) {
        const items = []
        for (let i = 0; i < layout.children.length; ++i) {
            if (layout.children[i].implicitWidth > 0) items.push(layout.children[i])
        }
        return items
    }

    function makeLayout(properties) {
        const layout = createTemporaryObject(layoutComponent, testCase, properties)
        verify(layout !== null)
        waitForRendering(layout)
        return layout
    }

    function test_threePillsWrapTheThirdOntoASecondRow() {
        const layout = makeLayout({ width: 300, spacing: 6, lineSpacing: 4, sizes: [[100, 20], [100, 20], [100, 20]] })
        const items = placed(layout)
        compare(items.length, 3)
        compare(items[0].x, 0)
        compare(items[1].x, 106)
        compare(items[1].y, 0)
        // 212 + 100 passes 300: a row of its own.
        compare(items[2].x, 0)
        compare(items[2].y, 24)
        compare(layout.implicitHeight, 44)
    }

    function test_withoutAWidthTheLayoutIs420Wide() {
        const layout = makeLayout({ spacing: 6, lineSpacing: 6, sizes: [[200, 20], [200, 20], [100, 20]] })
        compare(layout.width, 420)
        compare(layout.implicitWidth, 420)
        const items = placed(layout)
        compare(items[1].y, 0)
        compare(items[2].y, 26, "206 + 200 + 6 + 100 passes 420")
    }

    function test_anOverWidePillGetsARowWithNoEmptyRowBeforeIt() {
        const layout = makeLayout({ width: 150, spacing: 5, lineSpacing: 5, sizes: [[400, 18], [50, 18]] })
        const items = placed(layout)
        compare(items[0].x, 0)
        compare(items[0].y, 0)
        compare(items[0].width, 400, "the child keeps its size and overflows")
        compare(items[1].y, 23)
    }

    function test_theNextRowStartsBelowTheTallestPill() {
        const layout = makeLayout({ width: 200, spacing: 5, lineSpacing: 5, sizes: [[60, 10], [60, 30], [60, 15], [60, 12]] })
        const items = placed(layout)
        compare(items[1].y, 0, "a shorter pill sits at the top of its row")
        compare(items[3].y, 35)
        compare(layout.implicitHeight, 47)
        // A new width lays the rows out again.
        layout.width = 400
        waitForRendering(layout)
        compare(items[3].y, 0)
        compare(layout.implicitHeight, 30)
    }

    function test_noChildrenMeanNoHeight() {
        const layout = makeLayout({ width: 100, sizes: [] })
        compare(layout.implicitHeight, 0)
    }

    function test_aLongPillLabelStaysOnOneLine() {
        const pill = createTemporaryObject(pillComponent, testCase, {
            label: "Full Controller Support with a very long explanation that goes on", symbol: "gamecontroller.fill",
            tintName: "indigo" })
        const text = findChild(pill, "badgeText")
        compare(text.lineCount, 1)
        compare(text.color, TolvaneTheme.indigo)
        verify(pill.implicitWidth > text.implicitWidth + 15)
        verify(pill.implicitHeight < 2 * text.implicitHeight)
    }
}
