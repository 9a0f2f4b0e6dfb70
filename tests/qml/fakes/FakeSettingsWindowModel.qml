import QtQml

// The settings window's model as the window sees it. Its properties are the real model's (a C++ test holds them
// to it).
QtObject {
    readonly property var testRecords: []
    property QtObject inputSettings: null
    property QtObject fullScreen: null
    property QtObject hudSettings: null
    property QtObject monitor: null
    property QtObject profile: null
}
