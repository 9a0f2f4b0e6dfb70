import QtQml

// The settings window's model as the window sees it. Its properties are the real model's (a C++ test holds them
// to it).
QtObject {
    readonly property var testRecords: []
    property QtObject store: null
    property QtObject monitor: null
    property QtObject profile: null
}
