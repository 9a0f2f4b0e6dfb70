import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Profile
import "../fakes"
import "ProfileRows.js" as ProfileRows

// The gamer profile sheet at its own size against checked-in screenshots: a filled profile in the dark scheme, and
// one with its level hidden and rejected ledger lines in the light one. On a mismatch the rendering is written as
// <name>.actual.png into the working folder, for review.
TestCase {
    id: testCase
    name: "GoldenProfile"
    width: 760
    height: 640
    when: windowShown
    visible: true

    readonly property real channelTolerance: 10 / 255
    readonly property int outlierLimit: 12

    Component {
        id: modelComponent
        FakeGamerProfile {}
    }
    Component {
        id: viewComponent
        GamerProfileView { width: 760; height: 640 }
    }
    Component {
        id: goldenComponent
        Image { smooth: false; cache: false }
    }

    property var made: []
    function cleanup() {
        for (const objects of made) objects.view.destroy()
        wait(0)
        for (const objects of made) objects.model.destroy()
        made = []
        TolvaneTheme.darkScheme = true
        TolvaneTheme.disableEntranceAnimations = false
    }

    function goldenImage(file) {
        const golden = createTemporaryObject(goldenComponent, testCase, { source: Qt.resolvedUrl("../../golden/" + file) })
        tryVerify(function() { return golden.status !== Image.Loading }, 5000)
        if (golden.status !== Image.Ready) return null
        waitForRendering(golden)
        return grabImage(golden)
    }

    function differences(actual, expected) {
        let outliers = 0
        let worst = 0
        if (actual.equals(expected)) return { outliers: outliers, worst: worst }
        for (let y = 0; y < 640; ++y) {
            for (let x = 0; x < 760; ++x) {
                const a = actual.pixel(x, y)
                const e = expected.pixel(x, y)
                const difference = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
                if (difference > channelTolerance) ++outliers
                worst = Math.max(worst, difference)
            }
        }
        return { outliers: outliers, worst: worst }
    }

    function test_sheetMatchesItsScreenshot_data() {
        const filled = { displayName: "Mira Solberg", tiles: ProfileRows.tiles(), localGames: ProfileRows.localGames(),
                         steamGames: ProfileRows.steamGames(), steamSummary: "2 active · 3 tracked",
                         levelStatus: { level: 7, totalXP: 1270, steamPlayerLevel: 42 }, emblemNumber: "42",
                         levelBadge: { text: "Steam Level 42", symbol: "checkmark.seal.fill", tint: "accent" },
                         pointsText: "1270 Verified Points", sealedText: "· 12 sealed" }
        const hidden = Object.assign({}, filled, {
            levelHidden: true, emblemNumber: "", integrityWarning: true,
            levelBadge: { text: "Level Hidden", symbol: "eye.slash", tint: "secondary" },
            integrityBadge: { text: "3 Rejected", symbol: "exclamationmark.triangle.fill", tint: "orange" } })
        const sheets = [
            { tag: "filled", dark: true, properties: filled, file: "profile-filled-dark-760x640.png" },
            { tag: "hidden", dark: false, properties: hidden, file: "profile-hidden-light-760x640.png" }
        ]
        // Each drawn as the screenshot renderer draws it and live, against the one screenshot.
        const rows = []
        for (const sheet of sheets) {
            rows.push(Object.assign({}, sheet, { tag: sheet.tag + " in screenshot mode", screenshot: true }))
            rows.push(Object.assign({}, sheet, { tag: sheet.tag + " drawn live", screenshot: false }))
        }
        return rows
    }

    function test_sheetMatchesItsScreenshot(data) {
        TolvaneTheme.darkScheme = data.dark
        TolvaneTheme.disableEntranceAnimations = data.screenshot
        const model = modelComponent.createObject(testCase, data.properties)
        const view = viewComponent.createObject(testCase, { model: model })
        made = [{ view: view, model: model }]
        // The pointer rests off the controls, so no hover or tooltip shows.
        mouseMove(view, 759, 639)
        waitForRendering(view)
        wait(50)
        waitForRendering(view)
        const actual = grabImage(view)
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
}
