import QtQml

// The shared HUD switches. Its properties are the real settings' (a C++ test holds them to it).
QtObject {
    readonly property var testRecords: []
    property bool isVisible: false
    property bool isCompact: true
}
