import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Launch
import "../fakes"

// The banner in two stages against checked-in screenshots. On a mismatch the rendering is written as
// <name>.actual.png into the working folder, for review.
TestCase {
    id: testCase
    name: "GoldenLaunchBanner"
    width: 680
    height: 100
    when: windowShown
    visible: true

    readonly property real channelTolerance: 10 / 255
    readonly property real outlierShare: 0.002

    Component {
        id: countdownComponent
        FakeLaunchCountdown {}
    }
    Component {
        id: launcherComponent
        QtObject {
            function bringGameWindowForward() { return false }
            function stopRunningGameFromView() {}
        }
    }
    Component {
        id: frameComponent
        Rectangle {
            width: 680
            height: 100
            color: TolvaneTheme.windowBackground
            required property QtObject launcher
            required property QtObject countdown
            LaunchCountdownBanner { x: 16; y: 14; width: 648; launcher: parent.launcher; countdown: parent.countdown }
        }
    }
    Component {
        id: goldenComponent
        Image { smooth: false; cache: false }
    }

    function test_bannerMatchesItsScreenshot_data() {
        return [
            { tag: "startingGame", file: "launch-banner-starting-680x100.png",
              values: { stage: "startingGame", remainingSeconds: 24, formattedRemaining: "0:24", formattedElapsed: "0:16",
                        progress: 0.4, headlineText: "Starting Grand Theft Auto V…",
                        subtitleText: "Starting Grand Theft Auto V · About 0:24 remaining · Elapsed 0:16" } },
            { tag: "minimizing", file: "launch-banner-minimizing-680x100.png",
              values: { stage: "minimizing", secondsLeft: 2, remainingSeconds: 0, formattedRemaining: "0:00",
                        formattedElapsed: "0:41", progress: 1,
                        headlineText: "Grand Theft Auto V ready — minimizing Tolvane in 2s",
                        subtitleText: "Focusing Grand Theft Auto V and minimizing Tolvane's window cleanly." } }
        ]
    }

    function test_bannerMatchesItsScreenshot(data) {
        TolvaneTheme.darkScheme = true
        const countdown = createTemporaryObject(countdownComponent, testCase, data.values)
        const launcher = createTemporaryObject(launcherComponent, testCase)
        const frame = frameComponent.createObject(testCase, { launcher: launcher, countdown: countdown })
        waitForRendering(frame)
        const actual = grabImage(frame)
        // The banner goes before the objects it shows, as in the application, where both outlive it.
        frame.destroy()
        wait(0)

        const golden = createTemporaryObject(goldenComponent, testCase,
                                             { source: Qt.resolvedUrl("../../golden/" + data.file) })
        tryVerify(function() { return golden.status !== Image.Loading }, 5000)
        if (golden.status !== Image.Ready) {
            actual.save(data.file.replace(".png", ".actual.png"))
            fail("no screenshot " + data.file + "; the rendering was written beside the test's working folder")
        }
        compare(golden.sourceSize.width, 680)
        compare(golden.sourceSize.height, 100)
        waitForRendering(golden)
        const expected = grabImage(golden)
        if (actual.equals(expected)) return
        let outliers = 0
        let worst = 0
        for (let y = 0; y < 100; ++y) {
            for (let x = 0; x < 680; ++x) {
                const a = actual.pixel(x, y)
                const e = expected.pixel(x, y)
                const difference = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
                if (difference > channelTolerance) ++outliers
                worst = Math.max(worst, difference)
            }
        }
        if (outliers > outlierShare * 680 * 100) actual.save(data.file.replace(".png", ".actual.png"))
        verify(outliers <= outlierShare * 680 * 100,
               outliers + " pixels differ by more than the tolerance (worst " + Math.round(worst * 255) + "/255)")
    }
}
