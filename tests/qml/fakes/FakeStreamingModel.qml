import QtQml

// The streaming host's model as the remote page sees it, recording the calls it receives. Its properties and
// functions are the real model's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["refreshes", "hostStarts"]
    property int refreshes: 0
    property int hostStarts: 0

    property bool hostInstalled: false
    property bool hostRunning: false
    property bool controlPageListening: false
    property string localAddress: ""
    property string tailscaleAddress: ""
    property string readiness: "hostMissing"
    property bool starting: false
    property string message: ""

    function refresh() { refreshes += 1 }
    function startHost() { hostStarts += 1 }
}
