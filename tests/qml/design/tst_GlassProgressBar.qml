import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "GlassProgressBar"
    width: 300
    height: 50
    when: windowShown
    visible: true

    Component {
        id: barComponent
        GlassProgressBar { width: 200; barHeight: 6 }
    }

    function test_fill_data() {
        return [
            { tag: "zero shows only the track", fraction: 0, fillVisible: false, fillWidth: 0, value: "0 percent" },
            { tag: "a tiny fraction is a round dot", fraction: 0.004, fillVisible: true, fillWidth: 6, value: "0 percent" },
            { tag: "half", fraction: 0.5, fillVisible: true, fillWidth: 100, value: "50 percent" },
            { tag: "halves round away from zero", fraction: 0.125, fillVisible: true, fillWidth: 25, value: "13 percent" },
            { tag: "above one is full", fraction: 1.7, fillVisible: true, fillWidth: 200, value: "100 percent" },
            { tag: "negative is empty", fraction: -0.3, fillVisible: false, fillWidth: 0, value: "0 percent" },
            { tag: "NaN is empty", fraction: NaN, fillVisible: false, fillWidth: 0, value: "0 percent" },
            { tag: "infinity is empty", fraction: Infinity, fillVisible: false, fillWidth: 0, value: "0 percent" }
        ]
    }

    function test_fill(data) {
        const bar = createTemporaryObject(barComponent, this, { fraction: data.fraction })
        compare(bar.clamped > 0, data.fillVisible)
        compare(bar.fillWidth, data.fillWidth)
        compare(bar.accessibleValue, data.value)
        compare(bar.height, 6)
    }
}
