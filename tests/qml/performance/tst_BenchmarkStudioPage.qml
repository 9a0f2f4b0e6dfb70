import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Performance
import "../fakes"

TestCase {
    id: testCase
    name: "BenchmarkStudioPage"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: modelComponent
        FakeBenchmarkStudioModel {}
    }
    Component {
        id: pageComponent
        BenchmarkStudioView { width: 1180; height: 740; reduceMotion: true }
    }

    // The model outlives its page, as the route's does: the page goes first.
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

    function measured(extra) {
        return Object.assign({
            hasReport: true, psiText: "70%", psiTint: "blue", psiFraction: 0.699,
            metricCards: [
                { title: "CPU Integer", symbol: "number", tint: "indigo", value: "2.35", unit: "M ops/s",
                  detail: "12 performance cores" },
                { title: "CPU Float", symbol: "function", tint: "blue", value: "1.23", unit: "GFLOP/s",
                  detail: "120 Hz gate ≥ 0.30 GFLOP/s" },
                { title: "Unified Memory", symbol: "memorychip", tint: "teal", value: "58.2", unit: "GB/s",
                  detail: "120 Hz gate ≥ 20 GB/s" },
                { title: "Metal GPU (Median)", symbol: "square.3.layers.3d", tint: "purple", value: "110",
                  unit: "GFLOP/s", detail: "≥ 150 High · ≥ 60 Medium" }
            ],
            gpuBars: [{ label: "Pass 1", value: 100, annotation: "100" }, { label: "Pass 2", value: 110, annotation: "110" },
                      { label: "Pass 3", value: 120, annotation: "120" }],
            gpuMedian: 110, gpuAxisMaximum: 138, showsGpuSummary: true, gpuMedianChip: "Median 110 GFLOP/s",
            gpuRangeText: "100–120 GFLOP/s", gpuSpreadText: "±20.0% spread", gpuSpreadTint: "orange",
            profileTiles: [{ label: "Virtual CPUs", value: "8" }, { label: "Guest memory", value: "12 GiB" }],
            profileNotes: ["First reason.", "Second reason."],
            historyRows: [
                { date: "Dec 11, 2026, 2:40 PM", machine: "Framework", gpu: "110 GFLOP/s", memory: "58.2 GB/s",
                  cpuFloat: "1.23 GF/s", psi: "70%", psiTint: "blue", selected: false },
                { date: "Dec 10, 2026, 9:00 AM", machine: "Framework", gpu: "—", memory: "40.0 GB/s",
                  cpuFloat: "0.90 GF/s", psi: "140%", psiTint: "green", selected: true }
            ],
            historyCountText: "2 saved"
        }, extra || {})
    }

    // With no run anywhere every section still renders in its empty form: dashes, "Not measured", an empty bar,
    // the copy button disabled and the run button enabled.
    function test_everySectionRendersWithoutAReport() {
        const page = makePage({})
        compare(shownTexts(page, "metricValue"), ["—", "—", "—", "—"])
        compare(shownTexts(page, "metricUnit"), ["M ops/s", "GFLOP/s", "GB/s", "GFLOP/s"])
        compare(findChild(page, "psiText").text, "Not measured")
        compare(findChild(page, "psiFill").width, 0)
        verify(!findChild(page, "copyScorecardButton").enabled)
        verify(findChild(page, "runBenchmarkButton").enabled)
        verify(!findChild(page, "gpuChart").visible)
        verify(findChild(page, "gpuEmptyState").visible)
        verify(!findChild(page, "gpuSummary").visible)
        // The empty chart names the pass this build runs.
        compare(shownTexts(findChild(page, "gpuEmptyState"), "gpuEmptyText"),
                ["Run a benchmark to inspect per-pass OpenGL compute throughput and thermal consistency."])
        verify(findChild(page, "profileEmptyState").visible)
        verify(findChild(page, "historyEmpty").visible)
        verify(!findChild(page, "historyTable").visible)
        verify(!findChild(page, "inspectionBanner").visible)
        verify(!findChild(page, "statusRow").visible)
    }

    function test_aRunFillsTheCardsChartProfileAndHistory() {
        const page = makePage(measured())
        compare(shownTexts(page, "metricValue"), ["2.35", "1.23", "58.2", "110"])
        compare(findChild(page, "psiText").text, "70%")
        compare(String(findChild(page, "psiText").color), String(TolvaneTheme.blue))
        const track = findChild(page, "psiTrack")
        tryCompare(findChild(page, "psiFill"), "width", track.width * 0.699)
        verify(findChild(page, "gpuChart").visible)
        compare(shownTexts(page, "passAnnotation"), ["100", "110", "120"])
        compare(findChild(page, "medianChip").text, "Median 110 GFLOP/s")
        compare(findChild(page, "rangeText").text, "100–120 GFLOP/s")
        compare(String(findChild(page, "spreadChip").tint), String(TolvaneTheme.orange))
        compare(findChild(page, "gpuChart").series("Median").count, 2)
        compare(shownTexts(page, "profileValue"), ["8", "12 GiB"])
        compare(shownTexts(page, "noteText"), ["First reason.", "Second reason."])
        compare(findChild(page, "historyCount").text, "2 saved")
        compare(findAll(page, child => child.objectName === "historyRow").length, 2)
        verify(findChild(page, "copyScorecardButton").enabled)
    }

    // Each pass is a bar with rounded corners and the accent-to-purple gradient, standing where the chart maps
    // the pass's value, its foot on the axis.
    function test_passBarsAreRoundedGradientsOnTheirValues() {
        const page = makePage(measured())
        const chart = findChild(page, "gpuChart")
        const series = chart.series("GFLOP/s") || chart.series(0)
        tryVerify(() => findAll(page, child => child.objectName === "passBar").length === 3)
        const bars = findAll(page, child => child.objectName === "passBar")
        const values = [100, 110, 120]
        for (let i = 0; i < bars.length; ++i) {
            compare(bars[i].radius, 7)
            const stops = bars[i].gradient.stops
            compare(stops.length, 2)
            compare(String(stops[0].color), String(TolvaneTheme.withAlpha(TolvaneTheme.purple, 0.85)))
            compare(String(stops[1].color), String(TolvaneTheme.accent))
            const top = chart.mapToPosition(Qt.point(i, values[i]), chart.series(0))
            const foot = chart.mapToPosition(Qt.point(i, 0), chart.series(0))
            fuzzyCompare(bars[i].y, top.y, 0.5)
            fuzzyCompare(bars[i].y + bars[i].height, foot.y, 0.5)
            fuzzyCompare(bars[i].x + bars[i].width / 2, top.x, 0.5)
        }
    }

    // A run at the index's floor still shows an 8-point sliver.
    function test_indexBarKeepsItsMinimumWhileARunExists() {
        const page = makePage(measured({ psiText: "0%", psiTint: "orange", psiFraction: 0 }))
        tryCompare(findChild(page, "psiFill"), "width", 8)
        compare(String(findChild(page, "psiText").color), String(TolvaneTheme.orange))
    }

    function test_measuringDisablesTheRunButtonAndShowsTheStatus() {
        const page = makePage({ isMeasuring: true, statusMessage: "Measuring the processors, memory and graphics…" })
        const run = findChild(page, "runBenchmarkButton")
        verify(!run.enabled)
        compare(run.text, "Measuring…")
        verify(findChild(page, "statusRow").visible)
        compare(findChild(page, "statusMessage").text, "Measuring the processors, memory and graphics…")
        page.model.isMeasuring = false
        verify(run.enabled)
        compare(run.text, "Run Benchmark")
    }

    function test_buttonsCallTheModel() {
        const page = makePage(measured({ isInspecting: true, inspectionBanner: "Inspecting historical run from Dec 10, 2026, 9:00 AM" }))
        mouseClick(findChild(page, "runBenchmarkButton"))
        compare(page.model.runCalls, 1)
        mouseClick(findChild(page, "copyScorecardButton"))
        compare(page.model.copyCalls, 1)
        verify(findChild(page, "inspectionBanner").visible)
        compare(findChild(page, "inspectionText").text, "Inspecting historical run from Dec 10, 2026, 9:00 AM")
        mouseClick(findChild(page, "returnToLatestButton"))
        compare(page.model.returnCalls, 1)
    }

    function test_historyRowsToggleTheirRunAndShowTheSelection() {
        const page = makePage(measured())
        page.height = 2400
        const rows = findAll(page, child => child.objectName === "historyRow")
        verify(!rows[0].selected)
        verify(rows[1].selected)
        compare(rows[1].border.width, 1)
        mouseClick(rows[0])
        mouseClick(rows[1])
        compare(page.model.toggledRows, [0, 1])
    }

    function test_everySymbolIsMapped() {
        const page = makePage(measured({ isInspecting: true }))
        const icons = findAll(page, child => child.symbol !== undefined && child.font !== undefined
                                             && child.font.family === "Material Icons" && child.symbol !== "")
        verify(icons.length > 10)
        for (const icon of icons) verify(icon.text !== "", "symbol " + icon.symbol + " is not mapped")
    }
}
