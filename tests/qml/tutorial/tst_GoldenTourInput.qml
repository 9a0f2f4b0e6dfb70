import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Tutorial
import Tolvane.TourFixtures

// The setup tour's input step against a checked-in screenshot: its picker is the design system's capsule of
// segments, as on the input page, and its swap box the switch row the input page draws. On a mismatch the rendering
// is written as <name>.actual.png into the working folder, for review.
TestCase {
    id: testCase
    name: "GoldenTourInput"
    width: 760
    height: 610
    when: windowShown
    visible: true

    readonly property string file: "tour-input-dark-760x610.png"
    readonly property real channelTolerance: 10 / 255
    readonly property real outlierShare: 0.002

    Component { id: viewComponent; TutorialView {} }
    Component {
        id: goldenComponent
        Image { smooth: false; cache: false }
    }

    function cleanup() {
        TolvaneTheme.disableEntranceAnimations = false
    }

    function test_theInputStepMatchesItsScreenshot() {
        TolvaneTheme.darkScheme = true
        TolvaneTheme.disableEntranceAnimations = true
        const view = createTemporaryObject(viewComponent, testCase, { tour: TourFixtures.makeTour(4) })
        verify(view !== null)
        compare(findChild(view, "inputModePicker").segmentName, "inputMode_")
        verify(findChild(view, "swapABXY").label.length > 0, "the swap box is a switch row")
        // The step is grabbed once it stands still: a busy machine drew the switch and the slider still moving to
        // their first values.
        waitForRendering(view)
        let actual = grabImage(view)
        tryVerify(function() {
            wait(100)
            const next = grabImage(view)
            const still = next.equals(actual)
            actual = next
            return still
        }, 5000, "the step stands still")

        const golden = createTemporaryObject(goldenComponent, testCase, { source: Qt.resolvedUrl("../../golden/" + file) })
        tryVerify(function() { return golden.status !== Image.Loading }, 5000)
        if (golden.status !== Image.Ready) {
            actual.save(file.replace(".png", ".actual.png"))
            fail("no screenshot " + file + "; the rendering was written beside the test's working folder")
        }
        compare(golden.sourceSize.width, 760)
        compare(golden.sourceSize.height, 610)
        waitForRendering(golden)
        const expected = grabImage(golden)
        if (actual.equals(expected)) return
        let outliers = 0
        let worst = 0
        for (let y = 0; y < 610; ++y) {
            for (let x = 0; x < 760; ++x) {
                const a = actual.pixel(x, y)
                const e = expected.pixel(x, y)
                const difference = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
                if (difference > channelTolerance) ++outliers
                worst = Math.max(worst, difference)
            }
        }
        if (outliers > outlierShare * 760 * 610) actual.save(file.replace(".png", ".actual.png"))
        verify(outliers <= outlierShare * 760 * 610,
               outliers + " pixels differ by more than the tolerance (worst " + Math.round(worst * 255) + "/255)")
    }
}
