import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Performance
import "../fakes"

TestCase {
    id: testCase
    name: "TelemetryWorkspacePage"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: modelComponent
        FakeTelemetryWorkspaceModel {}
    }
    Component {
        id: pageComponent
        TelemetryWorkspaceView { width: 1180; height: 740; reduceMotion: true }
    }

    property var made: []

    function cleanup() {
        for (const objects of made) objects.page.destroy()
        wait(0)
        for (const objects of made) objects.model.destroy()
        made = []
    }

    function makePage(modelProperties) {
        const model = modelComponent.createObject(testCase, modelProperties)
        const page = pageComponent.createObject(testCase, { model: model })
        verify(page !== null)
        made = made.concat([{ page: page, model: model }])
        return page
    }

    function findAll(item, test, found) {
        found = found || []
        if (test(item)) found.push(item)
        const children = item.children
        if (children) {
            for (let i = 0; i < children.length; ++i) findAll(children[i], test, found)
        }
        return found
    }

    function shownTexts(item, name) {
        return findAll(item, child => child.objectName === name && child.visible).map(child => child.text)
    }

    function lastRun(extra) {
        return Object.assign({
            hasTelemetry: true, headerBadge: "12,345 frames · Dec 11, 2026, 2:40 PM",
            steadyFramesText: "12,345 steady frames",
            kpiCards: [
                { title: "Average FPS", value: "60.0", unit: "FPS", tint: "teal" },
                { title: "Median FPS", value: "60.0", unit: "FPS", tint: "green" },
                { title: "1% Low FPS", value: "30.0", unit: "FPS", tint: "orange" },
                { title: "0.1% Low FPS", value: "22.1", unit: "FPS", tint: "red" },
                { title: "Over 16.7 ms", value: "10.0%", unit: "<60 FPS", tint: "green" },
                { title: "Over 33.4 ms", value: "10.5%", unit: "<30 FPS", tint: "red" }
            ],
            tiers: [
                { name: "120+ FPS", percentText: "0.0%", percentTint: "secondary", countText: "(0)", fraction: 0, tint: "mint" },
                { name: "60–120 FPS", percentText: "72.9%", percentTint: "green", countText: "(9,000)", fraction: 0.729, tint: "green" },
                { name: "30–60 FPS", percentText: "27.1%", percentTint: "orange", countText: "(3,345)", fraction: 0.271, tint: "orange" },
                { name: "<30 FPS", percentText: "0.0%", percentTint: "secondary", countText: "(0)", fraction: 0, tint: "red" }
            ],
            timelineCeiling: 115, timelineSampleCount: 2
        }, extra || {})
    }

    // No run: no badge, the empty card instead of the figures, charts and advice, and the history still there.
    function test_emptyStateLeadsToTheLog() {
        const page = makePage({})
        verify(!findChild(page, "headerBadge").visible)
        verify(findChild(page, "emptyTelemetry").visible)
        verify(!findChild(page, "kpiSection").visible)
        verify(!findChild(page, "chartsSection").visible)
        verify(!findChild(page, "adviceSection").visible)
        compare(findChild(page, "sessionCount").text, "0 sessions")
        verify(findChild(page, "sessionsEmpty").visible)
        mouseClick(findChild(page, "checkLogButton"))
        compare(page.model.calls, ["checkLog"])
    }

    function test_aRunShowsItsFiguresInTheirBands() {
        const page = makePage(lastRun())
        verify(!findChild(page, "emptyTelemetry").visible)
        compare(findChild(page, "headerBadgeText").text, "12,345 frames · Dec 11, 2026, 2:40 PM")
        compare(findChild(page, "steadyFrames").text, "12,345 steady frames")
        compare(shownTexts(page, "kpiValue"), ["60.0", "60.0", "30.0", "22.1", "10.0%", "10.5%"])
        const values = findAll(page, child => child.objectName === "kpiValue")
        compare(String(values[0].color), String(TolvaneTheme.teal))
        compare(String(values[3].color), String(TolvaneTheme.red))
        compare(shownTexts(page, "tierPercent"), ["0.0%", "72.9%", "27.1%", "0.0%"])
        compare(String(findAll(page, child => child.objectName === "tierPercent")[0].color), String(TolvaneTheme.secondary))
        compare(shownTexts(page, "tierCount"), ["(0)", "(9,000)", "(3,345)", "(0)"])
        tryVerify(() => page.model.timelineWidths.length > 0 && page.model.timelineWidths[page.model.timelineWidths.length - 1] > 100)
        const chart = findChild(page, "timelineChart")
        compare(chart.axisY(chart.series("FPS")).max, 115)
        compare(chart.series("FPS").count, 2)
        compare(chart.series("60 FPS Target").count, 2)
        compare(chart.series("30 FPS Floor").count, 2)
    }

    function test_adviceCardOffersTheSaferProfileOnlyWithATarget() {
        const page = makePage(lastRun({ showsAdvice: true, adviceReason: "The last run averaged 44.9 FPS.",
                                        adviceChips: [{ title: "Resolution", value: "1920x1080" },
                                                      { title: "Upscaler", value: "FSR 2 Performance" },
                                                      { title: "Quality", value: "Low" }],
                                        adviceNote: "Select a supported auto-configured game in Game Library to write this tuned profile automatically." }))
        verify(findChild(page, "adviceSection").visible)
        compare(findAll(page, child => child.objectName === "adviceChip").map(chip => chip.value),
                ["1920x1080", "FSR 2 Performance", "Low"])
        const apply = findChild(page, "applySaferProfileButton")
        verify(!apply.enabled)
        verify(findChild(page, "adviceNote").visible)
        page.model.canApplyAdvice = true
        page.model.adviceNote = ""
        verify(apply.enabled)
        verify(!findChild(page, "adviceNote").visible)
        page.height = 1600
        mouseClick(apply)
        compare(page.model.calls, ["applySaferProfile"])
    }

    // The switches show the model's flags and only ask the model to change them.
    function test_hudSwitchesAndButtonsCallTheModel() {
        const page = makePage(lastRun())
        const overlay = findChild(findChild(page, "hudOverlaySwitch"), "toggle")
        verify(!overlay.checked)
        mouseClick(overlay)
        compare(page.model.calls, ["setHUDVisible:true"])
        verify(!overlay.checked, "the switch follows the model, which has not changed")
        const compact = findChild(findChild(page, "compactCornerSwitch"), "toggle")
        verify(compact.checked)
        mouseClick(compact)
        mouseClick(findChild(page, "logsButton"))
        mouseClick(findChild(page, "refreshButton"))
        compare(page.model.calls, ["setHUDVisible:true", "setHUDCompact:false", "openLogsFolder", "refresh"])
        page.model.isRefreshing = true
        verify(!findChild(page, "refreshButton").enabled)
    }

    function test_sessionRowsShowAverageInItsBand() {
        const page = makePage({ sessionCountText: "1 session", sessionRows: [
            { id: "a", gameName: "Dota 2", engineName: "CrossOver · Steam",
              detail: "Default · 12,345 frames · Dec 11, 2026, 2:40 PM", average: "60.0 FPS", averageTint: "teal",
              low1: "30.0 FPS" }] })
        compare(findChild(page, "sessionCount").text, "1 session")
        verify(!findChild(page, "sessionsEmpty").visible)
        const average = findChild(page, "sessionAverage")
        compare(average.text, "60.0 FPS")
        compare(String(average.color), String(TolvaneTheme.teal))
    }

    function test_everySymbolIsMapped() {
        const page = makePage(lastRun({ showsAdvice: true }))
        const icons = findAll(page, child => child.symbol !== undefined && child.font !== undefined
                                             && child.font.family === "Material Icons" && child.symbol !== "")
        verify(icons.length > 3)
        for (const icon of icons) verify(icon.text !== "", "symbol " + icon.symbol + " is not mapped")
    }
}
