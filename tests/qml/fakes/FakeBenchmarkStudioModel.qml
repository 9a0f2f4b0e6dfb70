import QtQml

// The benchmark studio page's model, recording the calls it receives. Its properties and functions are the real
// model's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["runCalls", "copyCalls", "returnCalls", "toggledRows"]
    property int runCalls: 0
    property int copyCalls: 0
    property int returnCalls: 0
    property var toggledRows: []

    signal changed()

    property string heroTitle: "ARM64 Linux GPU"
    property string heroSubtitle: "Framework Laptop 16 · Linux 6.1.0"
    property var capabilityChips: [
        { symbol: "cpu", label: "x86_64", tint: "orange" },
        { symbol: "memorychip", label: "32 GB RAM", tint: "blue" },
        { symbol: "checkmark.circle.fill", label: "Hypervisor Available", tint: "purple" }
    ]
    property bool isMeasuring: false
    property string statusMessage: ""
    property bool canCopyScorecard: hasReport
    property bool isInspecting: false
    property string inspectionBanner: ""
    property var metricCards: [
        { title: "CPU Integer", symbol: "number", tint: "indigo", value: "—", unit: "M ops/s",
          detail: "Multi-core prime & hash sweep" },
        { title: "CPU Float", symbol: "function", tint: "blue", value: "—", unit: "GFLOP/s",
          detail: "120 Hz gate ≥ 0.30 GFLOP/s" },
        { title: "Unified Memory", symbol: "memorychip", tint: "teal", value: "—", unit: "GB/s",
          detail: "120 Hz gate ≥ 20 GB/s" },
        { title: "Metal GPU (Median)", symbol: "square.3.layers.3d", tint: "purple", value: "—", unit: "GFLOP/s",
          detail: "≥ 150 High · ≥ 60 Medium" }
    ]
    property bool hasReport: false
    property string psiText: "Not measured"
    property string psiTint: "secondary"
    property double psiFraction: 0
    property var gpuBars: []
    property var gpuMedian: null
    property double gpuAxisMaximum: 1
    property bool showsGpuSummary: false
    property string gpuMedianChip: ""
    property string gpuRangeText: ""
    property string gpuSpreadText: ""
    property string gpuSpreadTint: "secondary"
    property var profileTiles: []
    property var profileNotes: []
    property var historyRows: []
    property string historyCountText: "0 saved"

    function runBenchmark() { runCalls += 1 }
    function copyScorecard() { copyCalls += 1 }
    function returnToLatest() { returnCalls += 1 }
    function toggleHistoryRow(row) { toggledRows = toggledRows.concat([row]) }
}
