import QtQml

// The diagnostics page's model as the page sees it, recording the calls it receives. Its properties and functions
// are the real model's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["pageShowings", "reloads", "copies", "restores", "selfTestRuns",
                                        "diagnosticsCopies", "logsFolderOpenings", "tutorialShows"]
    property int pageShowings: 0
    property int reloads: 0
    property int copies: 0
    property int restores: 0
    property int selfTestRuns: 0
    property int diagnosticsCopies: 0
    property int logsFolderOpenings: 0
    property int tutorialShows: 0

    property QtObject diagnostics: null
    property QtObject appModel: null
    property QtObject optimizer: null
    property string badgeLabel: "Not Run"
    property string badgeSymbol: "circle.dashed"
    property string badgeTint: "secondary"
    property var selfTestRows: []
    property bool canRestoreBackup: false
    property string selectedTab: "session"
    property var tabLabels: ["Session Log", "last-launch.log"]
    property string logSearchQuery: ""
    property var filteredLines: []
    property string lineCountText: "0 lines"
    property string emptyLogMessage: "No session log messages yet."
    property string sourceText: "Live Tolvane session events"
    property bool isLoadingLaunchLog: false
    property bool didCopyLog: false

    function pageShown() { pageShowings += 1 }
    function reloadLaunchLogTail() { reloads += 1 }
    function copyActiveLog() { copies += 1 }
    function checkBackup() {}
    function restoreBackup() { restores += 1 }
    function runSelfTest() { selfTestRuns += 1 }
    function copyDiagnostics() { diagnosticsCopies += 1 }
    function openLogsFolder() { logsFolderOpenings += 1 }
    function showTutorial() { tutorialShows += 1 }
}
