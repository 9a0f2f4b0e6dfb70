import QtQml

// The detail modal's model, recording the calls it receives. Its properties and functions are the real model's
// (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["shownTitles", "clears", "folderReveals"]
    property var shownTitles: []
    property int clears: 0
    property int folderReveals: 0

    property bool shown: false
    property var facts: ({})

    function show(appID, title) {
        shownTitles = shownTitles.concat([{ appID: appID, title: title }])
        shown = true
    }
    function clear() {
        clears += 1
        shown = false
    }
    function revealFolder() { folderReveals += 1 }
}
