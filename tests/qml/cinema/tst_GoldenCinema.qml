import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Cinema

// The quick menu, the control pill and the start-up hint against checked-in screenshots, each on a mid-grey
// ground that stands for a game. On a mismatch the rendering is written as <name>.actual.png into the
// working folder, for review.
TestCase {
    id: testCase
    name: "GoldenCinema"
    width: 520
    height: 380
    when: windowShown
    visible: true

    readonly property real channelTolerance: 10 / 255
    readonly property real outlierShare: 0.002

    Component {
        id: menuScene
        Rectangle {
            width: 500; height: 376; color: "#3a4250"
            QuickGameActionMenuView {
                x: 20; y: 20; width: 460; height: 336
                gameTitle: "Tiny Game"; hasRunningGame: true; isFullScreen: true; shortcut: "Ctrl+Alt+S"
            }
        }
    }
    Component {
        id: pillScene
        Rectangle {
            width: 470; height: 74; color: "#3a4250"
            TopGameControlPillView {
                x: 20; y: 20; width: 430; height: 34
                gameTitle: "Tiny Game"; isFullScreen: false; shortcut: "Ctrl+Alt+S"
            }
        }
    }
    Component {
        id: toastScene
        Rectangle {
            width: 510; height: 94; color: "#3a4250"
            StartupShortcutToastView {
                x: 20; y: 20; width: 470; height: 54
                gameTitle: "Tiny Game"; shortcut: "Ctrl+Alt+S"
            }
        }
    }
    Component {
        id: goldenComponent
        Image { smooth: false; cache: false }
    }

    function init() {
        TolvaneTheme.darkScheme = true
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function test_viewMatchesItsScreenshot_data() {
        return [
            { tag: "menu", scene: menuScene, file: "cinema-menu-500x376.png", width: 500, height: 376 },
            { tag: "pill", scene: pillScene, file: "cinema-pill-470x74.png", width: 470, height: 74 },
            { tag: "toast", scene: toastScene, file: "cinema-toast-510x94.png", width: 510, height: 94 }
        ]
    }

    function test_viewMatchesItsScreenshot(data) {
        const scene = createTemporaryObject(data.scene, testCase)
        // The pill rests at 0.86 away from the pointer; wait for its fade to settle.
        wait(250)
        waitForRendering(scene)
        const actual = grabImage(scene)

        const golden = createTemporaryObject(goldenComponent, testCase,
                                             { source: Qt.resolvedUrl("../../golden/" + data.file) })
        tryVerify(function() { return golden.status !== Image.Loading }, 5000)
        if (golden.status !== Image.Ready) {
            actual.save(data.file.replace(".png", ".actual.png"))
            fail("no screenshot " + data.file + "; the rendering was written beside the test's working folder")
        }
        compare(golden.sourceSize.width, data.width)
        compare(golden.sourceSize.height, data.height)
        scene.visible = false
        waitForRendering(golden)
        const expected = grabImage(golden)

        if (actual.equals(expected)) return
        let outliers = 0
        let worst = 0
        for (let y = 0; y < data.height; ++y) {
            for (let x = 0; x < data.width; ++x) {
                const a = actual.pixel(x, y)
                const e = expected.pixel(x, y)
                const difference = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
                if (difference > channelTolerance) ++outliers
                worst = Math.max(worst, difference)
            }
        }
        if (outliers > outlierShare * data.width * data.height) actual.save(data.file.replace(".png", ".actual.png"))
        verify(outliers <= outlierShare * data.width * data.height,
               outliers + " pixels differ by more than the tolerance (worst " + Math.round(worst * 255) + "/255)")
    }
}
