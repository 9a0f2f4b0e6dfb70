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
        compare(wheel.tileFill, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14))
    }
}
