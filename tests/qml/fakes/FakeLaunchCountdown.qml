import QtQml

// The launch countdown as the banner and the header's pill see it, recording the buttons' requests. Its
// properties and functions are the real countdown's (a C++ test holds them to it); only the names in
// testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["keptOpen", "minimized"]
    property int keptOpen: 0
    property int minimized: 0

    property bool isActive: true
    property string stage: "startingGame"
    property string gameTitle: "Tiny Game"
    property string compactBadgeText: "0:30 left"
    property int secondsLeft: 0
    property int remainingSeconds: 30
    property string formattedRemaining: "0:30"
    property string formattedElapsed: "0:10"
    property real progress: 0.25
    property string headlineText: "Starting Tiny Game…"
    property string subtitleText: "Starting Tiny Game · About 0:30 remaining · Elapsed 0:10"

    function keepWindowOpen() { keptOpen += 1 }
    function minimizeTolvaneNow() { minimized += 1 }
}
