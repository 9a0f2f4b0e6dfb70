import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "TLEntrance"
    width: 200
    height: 200
    when: windowShown
    visible: true

    Component {
        id: entranceComponent
        TLEntrance {
            width: 100
            height: 50
            Rectangle { width: 100; height: 50; color: "steelblue" }
        }
    }

    function cleanup() {
        TolvaneTheme.disableEntranceAnimations = false
    }

    function test_skippedEntranceIsFinalOnItsFirstFrame_data() {
        return [
            { tag: "screenshots", disable: true, reduceMotion: false },
            { tag: "reduce motion", disable: false, reduceMotion: true }
        ]
    }

    function test_skippedEntranceIsFinalOnItsFirstFrame(data) {
        TolvaneTheme.disableEntranceAnimations = data.disable
        const entrance = createTemporaryObject(entranceComponent, this,
                                               { reduceMotion: data.reduceMotion, delay: 0.4 })
        compare(entrance.contentOpacity, 1)
        compare(entrance.contentOffset, 0)
        wait(50)
        compare(entrance.contentOpacity, 1)
        compare(entrance.contentOffset, 0)
    }

    function test_normalEntranceFadesInWhileRising() {
        const entrance = createTemporaryObject(entranceComponent, this, { reduceMotion: false, delay: 0.1 })
        verify(entrance.shown)
        verify(entrance.contentOpacity < 1, "still fading in right after it appears")
        tryCompare(entrance, "contentOpacity", 1, 2000)
        tryCompare(entrance, "contentOffset", 0, 2000)
    }
}
