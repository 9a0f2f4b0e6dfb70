import QtQml

// The companion bridge as the remote page sees it. Its properties are the real type's (a C++ test holds them to it).
QtObject {
    property bool isRunning: false
    property int port: 0
    property string lastError: ""
    property string pairingToken: ""
    property string bonjourName: ""
    property string bonjourError: ""
    property int failedAttempts: 0
    property bool isLocked: false
}
