import QtQml

// The telemetry workspace page's model, recording the calls it receives. Its properties and functions are the
// real model's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["calls", "timelineWidths"]
    property var calls: []
    property var timelineWidths: []

    signal changed()

    property bool hasTelemetry: false
    property bool isRefreshing: false
    property bool hudVisible: false
    property bool hudCompact: true
    property string headerBadge: ""
    property string steadyFramesText: ""
    property var kpiCards: []
    property var tiers: []
    property double timelineCeiling: 75
    property int timelineSampleCount: 0
    property bool showsAdvice: false
    property string adviceReason: ""
    property var adviceChips: []
    property bool canApplyAdvice: false
    property string adviceNote: ""
    property var sessionRows: []
    property string sessionCountText: "0 sessions"

    function drawTimeline(line, areaUpper, plotWidth) {
        timelineWidths = timelineWidths.concat([plotWidth])
        line.clear()
        line.append(1, 40)
        line.append(2, 60)
    }
    function setHUDVisible(visible) { calls = calls.concat(["setHUDVisible:" + visible]) }
    function setHUDCompact(compact) { calls = calls.concat(["setHUDCompact:" + compact]) }
    function openLogsFolder() { calls = calls.concat(["openLogsFolder"]) }
    function refresh() { calls = calls.concat(["refresh"]) }
    function checkLog() { calls = calls.concat(["checkLog"]) }
    function applySaferProfile() { calls = calls.concat(["applySaferProfile"]) }
}
