import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Shell
import "../fakes"

// The shell at its default window size in the dark and the light scheme, against checked-in screenshots, each
// drawn as the screenshot renderer draws it and live, as in a user's window. On a mismatch the rendering is written as <name>.actual.png into the working folder, for review.
TestCase {
    id: testCase
    name: "GoldenShell"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    // Per channel a rendering may differ by this much (edge smoothing), and only this many pixels may differ
    // more: a few stray pixels, far fewer than one changed character of the smallest text.
    readonly property real channelTolerance: 10 / 255
    readonly property int outlierLimit: 12

    Component {
        id: storeComponent
        FakeStore {
            selectedSection: "benchmark"
            bottleSwitches.hudVisible: true
            bannerNotice: "Library synced: 3 Steam games in bottle “Steam”."
        }
    }

    Component {
        id: shellComponent
        MainShell { width: 1180; height: 740; reduceMotion: true }
    }

    Component {
        id: goldenComponent
        Image { smooth: false; cache: false }
    }

    property var store: null
    property var changedStore: null

    function cleanup() {
        TolvaneTheme.darkScheme = true
        TolvaneTheme.disableEntranceAnimations = false
    }

    function cleanupTestCase() {
        if (store !== null) store.destroy()
        if (changedStore !== null) changedStore.destroy()
    }

    // The shell drawn over `shellStore` in the chosen scheme.
    function renderShell(dark, shellStore) {
        TolvaneTheme.darkScheme = dark
        const shell = createTemporaryObject(shellComponent, testCase, { store: shellStore })
        waitForRendering(shell)
        const image = grabImage(shell)
        shell.visible = false
        return image
    }

    // The checked-in screenshot `file`, drawn at its own size.
    function goldenImage(file) {
        const golden = createTemporaryObject(goldenComponent, testCase, { source: Qt.resolvedUrl("../../golden/" + file) })
        tryVerify(function() { return golden.status !== Image.Loading }, 5000)
        if (golden.status !== Image.Ready) return null
        compare(golden.sourceSize.width, 1180)
        compare(golden.sourceSize.height, 740)
        waitForRendering(golden)
        return grabImage(golden)
    }

    // How many pixels differ by more than the tolerance, and the largest difference.
    function differences(actual, expected) {
        let outliers = 0
        let worst = 0
        if (actual.equals(expected)) return { outliers: outliers, worst: worst }
        for (let y = 0; y < 740; ++y) {
            for (let x = 0; x < 1180; ++x) {
                const a = actual.pixel(x, y)
                const e = expected.pixel(x, y)
                const difference = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
                if (difference > channelTolerance) ++outliers
                worst = Math.max(worst, difference)
            }
        }
        return { outliers: outliers, worst: worst }
    }

    function test_shellMatchesItsScreenshot_data() {
        return [
            { tag: "dark in screenshot mode", dark: true, screenshot: true, file: "shell-dark-1180x740.png" },
            { tag: "dark drawn live", dark: true, screenshot: false, file: "shell-dark-1180x740.png" },
            { tag: "light in screenshot mode", dark: false, screenshot: true, file: "shell-light-1180x740.png" },
            { tag: "light drawn live", dark: false, screenshot: false, file: "shell-light-1180x740.png" }
        ]
    }

    function test_shellMatchesItsScreenshot(data) {
        TolvaneTheme.disableEntranceAnimations = data.screenshot
        if (store === null) store = storeComponent.createObject(testCase)
        const actual = renderShell(data.dark, store)
        const expected = goldenImage(data.file)
        if (expected === null) {
            actual.save(data.file.replace(".png", ".actual.png"))
            fail("no screenshot " + data.file + "; the rendering was written beside the test's working folder")
        }
        const found = differences(actual, expected)
        if (found.outliers > outlierLimit) actual.save(data.file.replace(".png", ".actual.png"))
        verify(found.outliers <= outlierLimit,
               found.outliers + " pixels differ by more than the tolerance (worst " + Math.round(found.worst * 255) + "/255)")
    }

    // The comparison is strict enough to see one changed character in the banner's text.
    function test_oneChangedCharacterFailsTheComparison() {
        changedStore = storeComponent.createObject(testCase,
                                                   { bannerNotice: "Library synced: 4 Steam games in bottle “Steam”." })
        const actual = renderShell(true, changedStore)
        const found = differences(actual, goldenImage("shell-dark-1180x740.png"))
        verify(found.outliers > outlierLimit, "only " + found.outliers + " pixels differ")
    }

    // The accent glow of the canvas in the top-trailing corner, beside the header: the accent over the window
    // colour at 0.13 in the dark scheme and 0.07 in the light one.
    function test_canvasGlowOpacity_data() {
        return [
            { tag: "dark", dark: true, opacity: 0.13 },
            { tag: "light", dark: false, opacity: 0.07 }
        ]
    }

    function test_canvasGlowOpacity(data) {
        TolvaneTheme.darkScheme = data.dark
        if (store === null) store = storeComponent.createObject(testCase)
        const shell = createTemporaryObject(shellComponent, testCase, { store: store })
        waitForRendering(shell)
        const probe = grabImage(shell).pixel(1176, 4)
        const background = TolvaneTheme.windowBackground
        const accent = TolvaneTheme.accent
        fuzzyCompare(probe.r, background.r * (1 - data.opacity) + accent.r * data.opacity, 3 / 255)
        fuzzyCompare(probe.g, background.g * (1 - data.opacity) + accent.g * data.opacity, 3 / 255)
        fuzzyCompare(probe.b, background.b * (1 - data.opacity) + accent.b * data.opacity, 3 / 255)
    }
}
