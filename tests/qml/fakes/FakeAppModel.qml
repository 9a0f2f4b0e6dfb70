import QtQml

// The application model as the shell sees it: the detection phase, the running game and the engine dot. Its
// properties are the real model's (a C++ test holds them to it).
QtObject {
    readonly property var testRecords: ["bottleFolderOpenings"]
    property int bottleFolderOpenings: 0
    property string phaseName: "checking"
    property string phaseMessage: ""
    property string running: ""
    property bool windowsEngineMissing: false
    property url crossOverPage: "https://crossover.example/get"
    property url whiskyPage: "https://whisky.example/"

    function showBottleFolder() { bottleFolderOpenings += 1 }
}
