import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "RefreshWheelButton"
    width: 200
    height: 100
    when: windowShown
    visible: true

    Component {
        id: wheelComponent
        RefreshWheelButton { helpText: "Rescan library" }
    }

    function test_reduceMotionColoursButDoesNotSpin() {
        const wheel = createTemporaryObject(wheelComponent, this, { reduceMotion: true })
        wheel.isRefreshing = true
        compare(wheel.glyphColor, TolvaneTheme.accent)
        verify(!wheel.spinning)
        verify(!wheel.enabled, "disabled while refreshing")
        wait(800)
        compare(wheel.spinAngle, 0)
    }

    function test_lastTurnFinishesUpright() {
        const wheel = createTemporaryObject(wheelComponent, this)
        wheel.isRefreshing = true
        verify(wheel.spinning)
        wait(900)
        wheel.isRefreshing = false
        verify(!wheel.spinning)
        // The turn under way may not have drawn its first step yet, its angle still that of the turn before: it is
        // given a whole turn's time before its resting angle is read.
        wait(800)
        tryVerify(function() { return wheel.spinAngle > 0 && wheel.spinAngle % 360 === 0 }, 2000)
        const rested = wheel.spinAngle
        wait(800)
        compare(wheel.spinAngle, rested, "no further turn starts")
    }

    function test_revisionWhileRefreshingShowsNoPulse() {
        const wheel = createTemporaryObject(wheelComponent, this)
        wheel.isRefreshing = true
        wheel.refreshRevision = 1
        verify(!wheel.showSyncedPulse)
    }

    function test_pulseLastsUntilAfterTheLatestRevision() {
        const wheel = createTemporaryObject(wheelComponent, this, { compactPillLabel: "Rescan" })
        wheel.refreshRevision = 1
        verify(wheel.showSyncedPulse)
        compare(wheel.pillText, "Synced")
        wait(1000)
        wheel.refreshRevision = 2
        wait(900)
        verify(wheel.showSyncedPulse, "the second revision restarted the pulse")
        tryCompare(wheel, "showSyncedPulse", false, 1500)
        compare(wheel.pillText, "Rescan")
    }

    function test_newRefreshCutsThePulse() {
        const wheel = createTemporaryObject(wheelComponent, this)
        wheel.refreshRevision = 5
        verify(wheel.showSyncedPulse)
        wheel.isRefreshing = true
        verify(!wheel.showSyncedPulse)
        compare(wheel.restFill, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14))
        compare(wheel.pulseLookOpacity, 0, "the green tile goes at once")
    }

    function test_pulseEasesInAndOut() {
        const wheel = createTemporaryObject(wheelComponent, this, { reduceMotion: false })
        wheel.refreshRevision = 1
        verify(wheel.showsCheckmark)
        verify(wheel.checkmarkAmount < 1, "the check mark eases in")
        verify(wheel.pulseLookOpacity < 1, "and the green tile with it")
        tryCompare(wheel, "checkmarkAmount", 1, 400)
        compare(wheel.pulseLookOpacity, 1)
        tryCompare(wheel, "showSyncedPulse", false, 2000)
        verify(wheel.checkmarkAmount > 0, "and eases out")
        tryCompare(wheel, "checkmarkAmount", 0, 500)
    }

    function test_reduceMotionPulsesWithoutAnimation() {
        const wheel = createTemporaryObject(wheelComponent, this, { reduceMotion: true })
        wheel.refreshRevision = 1
        compare(wheel.checkmarkAmount, 1)
        tryCompare(wheel, "showSyncedPulse", false, 2000)
        compare(wheel.checkmarkAmount, 0)
    }

    function test_newRefreshRemovesTheCheckmarkAtOnce() {
        const wheel = createTemporaryObject(wheelComponent, this, { reduceMotion: false })
        wheel.refreshRevision = 1
        tryCompare(wheel, "checkmarkAmount", 1, 400)
        wheel.isRefreshing = true
        compare(wheel.checkmarkAmount, 0)
    }

    function test_firstValuesStartNothing() {
        const wheel = createTemporaryObject(wheelComponent, this, { isRefreshing: true, refreshRevision: 3 })
        verify(!wheel.spinning, "a refresh already running when the button appears does not spin it")
        verify(!wheel.showSyncedPulse)
        verify(!wheel.enabled)
        wait(800)
        compare(wheel.spinAngle, 0)
    }

    SignalSpy { id: clicks; signalName: "clicked" }

    function test_clickWhileRefreshingDoesNothing() {
        const wheel = createTemporaryObject(wheelComponent, this)
        clicks.target = wheel
        clicks.clear()
        mouseClick(wheel)
        compare(clicks.count, 1)
        wheel.isRefreshing = true
        mouseClick(wheel)
        compare(clicks.count, 1)
    }

    function test_tileKeepsItsSizeInEveryState() {
        const wheel = createTemporaryObject(wheelComponent, this, { reduceMotion: true })
        compare(wheel.width, 34)
        compare(wheel.height, 34)
        wheel.isRefreshing = true
        compare(wheel.width, 34)
        wheel.isRefreshing = false
        wheel.refreshRevision = 1
        verify(wheel.showsCheckmark)
        compare(wheel.width, 34)
        compare(wheel.height, 34)
    }
}
