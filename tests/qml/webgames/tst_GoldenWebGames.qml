import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.WebGames
import Tolvane.WebGamesFixtures
import "../GoldenCompare.js" as GoldenCompare

// The web games page's hub and its stage over a loopback page, drawn on an X server in the dark scheme, against
// checked-in screenshots: each as the screenshot renderer draws it and live, as in a user's window. On a mismatch the rendering is written as <name>.actual.png into the working folder.
TestCase {
    id: testCase
    name: "GoldenWebGames"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    readonly property real channelTolerance: 10 / 255
    readonly property int outlierLimit: 12
    readonly property string demoPage: "<html><head><title>Demo</title></head>"
        + "<body style='margin:0;background:#101522'>"
        + "<div style='position:absolute;left:390px;top:170px;width:400px;height:240px;background:#2563eb'></div>"
        + "<div style='position:absolute;left:430px;top:210px;width:120px;height:120px;border-radius:60px;"
        + "background:#f59e0b'></div></body></html>"

    // The page on the studio's canvas, as the main window shows it.
    Component {
        id: pageComponent
        Item {
            id: frame
            required property var model
            readonly property alias page: page
            width: 1180
            height: 740
            StudioCanvasBackground {
                anchors.fill: parent
            }
            WebGamesWorkspaceView {
                id: page
                anchors.fill: parent
                model: frame.model
                reduceMotion: true
            }
        }
    }

    Component {
        id: goldenComponent
        Image { smooth: false; cache: false }
    }

    function initTestCase() {
        TolvaneTheme.darkScheme = true
    }

    function cleanup() {
        TolvaneTheme.disableEntranceAnimations = false
    }

    function modes() {
        return [{ tag: "screenshot mode", screenshot: true }, { tag: "live", screenshot: false }]
    }

    // Whether an image below `item` is still loading.
    function imagesLoading(item) {
        if (item.status === Image.Loading) return true
        for (let i = 0; i < item.children.length; ++i) {
            if (imagesLoading(item.children[i])) return true
        }
        return false
    }

    function goldenImage(file) {
        const golden = createTemporaryObject(goldenComponent, testCase, { source: Qt.resolvedUrl("../../golden/" + file) })
        tryVerify(function() { return golden.status !== Image.Loading }, 5000)
        if (golden.status !== Image.Ready) return null
        waitForRendering(golden)
        return grabImage(golden)
    }

    function expectMatches(item, file) {
        tryVerify(() => !imagesLoading(item), 10000)
        waitForRendering(item)
        const actual = grabImage(item)
        const expected = goldenImage(file)
        if (expected === null) {
            actual.save(file.replace(".png", ".actual.png"))
            fail("no screenshot " + file + "; the rendering was written into the working folder")
        }
        const found = GoldenCompare.differences(actual, expected, 1180, 740, channelTolerance)
        if (found.outliers > outlierLimit) actual.save(file.replace(".png", ".actual.png"))
        verify(found.outliers <= outlierLimit,
               found.outliers + " pixels differ by more than the tolerance (worst " + Math.round(found.worst * 255) + "/255)")
    }

    function test_hub_data() { return modes() }
    function test_hub(data) {
        TolvaneTheme.disableEntranceAnimations = data.screenshot
        const page = createTemporaryObject(pageComponent, testCase, { model: WebGamesFixtures.makeModel() })
        waitForRendering(page)
        wait(300)
        expectMatches(page, "webgames-hub-dark-1180x740.png")
    }

    function test_stage_data() { return modes() }
    function test_stage(data) {
        TolvaneTheme.disableEntranceAnimations = data.screenshot
        const model = WebGamesFixtures.makeModel()
        const page = createTemporaryObject(pageComponent, testCase, { model: model })
        model.browser.openRawURL(WebGamesFixtures.servePage("/demo", testCase.demoPage), false)
        tryVerify(() => model.browser.currentTitle === "Demo" && !model.browser.isLoading, 20000)
        wait(500)
        waitForRendering(page)
        expectMatches(page, "webgames-stage-dark-1180x740.png")
    }
}
