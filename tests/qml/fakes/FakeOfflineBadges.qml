import QtQml

// The application's offline badges with verdicts the test sets: `shown` maps an id to what the badge shows. A test
// that changes a verdict changes the object in place and then bumps `version`, as the catalogue does.
QtObject {
    readonly property var testRecords: ["shown"]
    property var shown: ({})
    property int version: 0

    function badge(appID) {
        return shown[appID] || { symbol: "questionmark.circle", label: "Offline: unknown", tone: "secondary", help: "" }
    }
}
