import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Launch
import "../fakes"

// The banner by stage over a countdown and a launcher that record what they are asked.
TestCase {
    id: testCase
    name: "LaunchCountdownBanner"
    width: 640
    height: 120
    visible: true
    when: windowShown

    Component {
        id: countdownComponent
        FakeLaunchCountdown {}
    }
    Component {
        id: launcherComponent
        QtObject {
            property var calls: []
            function bringGameWindowForward() { calls = calls.concat(["forward"]); return true }
            function stopRunningGameFromView() { calls = calls.concat(["stop"]) }
        }
    }
    // The same with the cinema controller, whose toggle the launcher offers.
    Component {
        id: cinemaLauncherComponent
        QtObject {
            property var calls: []
            function bringGameWindowForward() { calls = calls.concat(["forward"]); return true }
            function stopRunningGameFromView() { calls = calls.concat(["stop"]) }
            function toggleActiveGameFullScreen() { calls = calls.concat(["full screen"]) }
        }
    }
    Component {
        id: bannerComponent
        LaunchCountdownBanner { width: 620 }
    }

    // The banner goes before the objects it shows, as in the application, where both outlive it.
    property var banner: null

    function cleanup() {
        if (banner === null) return
        banner.destroy()
        banner = null
        wait(0)
    }

    function make(values, withCinema) {
        const countdown = createTemporaryObject(countdownComponent, testCase, values)
        const launcher = createTemporaryObject(withCinema ? cinemaLauncherComponent : launcherComponent, testCase)
        banner = bannerComponent.createObject(testCase, { launcher: launcher, countdown: countdown,
                                                          fullScreenAvailable: withCinema === true })
        verify(banner !== null)
        waitForRendering(banner)
        return banner
    }

    function text(banner, name) {
        return findChild(banner, name).text
    }

    function test_startingShowsTheEstimateAndStop() {
        const banner = make({})
        compare(text(banner, "badgeText"), "0:30")
        compare(text(banner, "status"), "Est. 0:30 left")
        compare(text(banner, "headline"), "Starting Tiny Game…")
        compare(text(banner, "subtitle"), "Starting Tiny Game · About 0:30 remaining · Elapsed 0:10")
        compare(findChild(banner, "progress").fraction, 0.25)
        compare(findChild(banner, "progress").tint, TolvaneTheme.accent)
        verify(findChild(banner, "stop").visible)
        verify(!findChild(banner, "keepOpen").visible)
        verify(!findChild(banner, "minimizeNow").visible)
        verify(!findChild(banner, "badgeWarning").visible)
        mouseClick(findChild(banner, "stop"))
        compare(banner.launcher.calls, ["stop"])
    }

    function test_afterTheEstimateTheElapsedTimeShows() {
        const banner = make({ remainingSeconds: 0, formattedRemaining: "0:00", formattedElapsed: "0:52" })
        compare(text(banner, "badgeText"), "0:52")
        compare(text(banner, "status"), "Elapsed 0:52")
    }

    function test_minimizingOffersKeepOpenAndMinimizeNow() {
        const banner = make({ stage: "minimizing", secondsLeft: 2, progress: 1,
                              headlineText: "Tiny Game ready — minimizing Tolvane in 2s" })
        compare(text(banner, "badgeText"), "2")
        compare(findChild(banner, "badgeText").color, TolvaneTheme.green)
        compare(text(banner, "status"), "Minimizing automatically")
        compare(findChild(banner, "progress").fraction, 1)
        compare(findChild(banner, "progress").tint, TolvaneTheme.green)
        verify(!findChild(banner, "stop").visible)
        verify(findChild(banner, "keepOpen").visible)
        mouseClick(findChild(banner, "keepOpen"))
        compare(banner.countdown.keptOpen, 1)
        mouseClick(findChild(banner, "minimizeNow"))
        compare(banner.launcher.calls, ["forward"])
        compare(banner.countdown.minimized, 1)
    }

    function test_warningStagesAreOrange_data() {
        return [ { tag: "stalled", stage: "stalled" }, { tag: "timedOut", stage: "timedOut" } ]
    }

    function test_warningStagesAreOrange(data) {
        const banner = make({ stage: data.stage, headlineText: "Steam Login needs your attention" })
        verify(findChild(banner, "badgeWarning").visible)
        verify(!findChild(banner, "badgeText").visible)
        compare(findChild(banner, "progress").tint, TolvaneTheme.orange)
        verify(findChild(banner, "stop").visible)
    }

    // "Full Screen" stands beside "Stop" in every stage but minimizing, and only with the cinema controller.
    function test_fullScreenNeedsTheCinemaAndHidesWhileMinimizing_data() {
        return [ { tag: "startingGame", stage: "startingGame", cinema: true, shown: true },
                 { tag: "stalled", stage: "stalled", cinema: true, shown: true },
                 { tag: "minimizing", stage: "minimizing", cinema: true, shown: false },
                 { tag: "no cinema", stage: "startingGame", cinema: false, shown: false } ]
    }

    function test_fullScreenNeedsTheCinemaAndHidesWhileMinimizing(data) {
        const banner = make({ stage: data.stage }, data.cinema)
        const button = findChild(banner, "fullScreen")
        compare(button.visible, data.shown)
        if (!data.shown) return
        compare(button.text, "Full Screen")
        mouseClick(button)
        compare(banner.launcher.calls, ["full screen"])
    }
}
