import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Shell

TestCase {
    id: testCase
    name: "PulsingStatusDot"
    width: 100
    height: 100
    when: windowShown
    visible: true

    Component { id: dotComponent; PulsingStatusDot { x: 40; y: 40 } }
    Component {
        id: hiddenDotComponent
        Item {
            property alias dot: hiddenDot
            visible: false
            PulsingStatusDot { id: hiddenDot; x: 40; y: 40 }
        }
    }

    function test_haloBreathesWithMotion() {
        const dot = createTemporaryObject(dotComponent, testCase, { reduceMotion: false })
        verify(dot.pulsing)
        const halo = findChild(dot, "halo")
        verify(halo.visible)
        tryVerify(function() { return halo.scale > 1.0 }, 2000, "the halo grows towards 1.25")
        tryVerify(function() { return halo.scale < 0.9 }, 3000, "and shrinks back towards 0.75")
        compare(findChild(dot, "core").width, 6)
    }

    function test_reduceMotionIsAStillDot() {
        const dot = createTemporaryObject(dotComponent, testCase, { reduceMotion: true })
        verify(!dot.pulsing)
        verify(!findChild(dot, "halo").visible)
        verify(findChild(dot, "core").visible)
        // Without the halo the dot takes only its own 6 points, so corner placements hug the dot.
        compare(dot.implicitWidth, 6)
        compare(dot.implicitHeight, 6)
        dot.reduceMotion = false
        compare(dot.implicitWidth, 11)
    }

    // The pulse starts only on first appearance: switching reduce motion off later shows the halo at rest.
    function test_haloAtRestWhenMotionReturnsLater() {
        const dot = createTemporaryObject(dotComponent, testCase, { reduceMotion: true })
        dot.reduceMotion = false
        const halo = findChild(dot, "halo")
        verify(halo.visible)
        wait(300)
        compare(halo.scale, 0.75)
        compare(halo.opacity, 0.65)
    }

    // A dot inside a hidden item (the rail's dot of a button with nothing running) stands still until it shows.
    function test_aHiddenDotPulsesOnlyOnceShown() {
        const holder = createTemporaryObject(hiddenDotComponent, testCase)
        const halo = findChild(holder.dot, "halo")
        verify(holder.dot.pulsing)
        wait(600)
        compare(halo.scale, 0.75)
        compare(halo.opacity, 0.65)
        holder.visible = true
        tryVerify(function() { return halo.scale > 1.0 }, 2000, "showing the dot starts the pulse")
    }
}
