import QtQml

// A controller monitor as the pages see it, recording its refreshes. Its properties and functions are the real
// monitor's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["refreshes"]
    property int refreshes: 0
    property var controllers: []
    readonly property int count: controllers.length
    readonly property string connectedText: count > 0 ? count + " Connected" : "No Controllers"
    property bool following: false

    function refresh() { refreshes += 1 }
}
