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

    Component {
        id: hiddenPageComponent
        Item {
            visible: false
            property alias entrance: entrance
            TLEntrance {
                id: entrance
                width: 100
                height: 50
                reduceMotion: false
                Rectangle { width: 100; height: 50; color: "steelblue" }
            }
        }
    }

    function test_entranceWaitsForItsPageToAppear() {
        const page = createTemporaryObject(hiddenPageComponent, this)
        wait(400)
        verify(!page.entrance.shown, "not shown while its page is hidden")
        compare(page.entrance.contentOpacity, 0)
        compare(page.entrance.contentOffset, 10)
        page.visible = true
        verify(page.entrance.shown)
        verify(page.entrance.contentOpacity < 1, "the entrance runs when the page appears")
        tryCompare(page.entrance, "contentOpacity", 1, 2000)
        page.visible = false
        page.visible = true
        compare(page.entrance.contentOpacity, 1, "and only once")
        compare(page.entrance.contentOffset, 0)
    }
}
