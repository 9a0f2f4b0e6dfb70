import QtQml

// The application model as the shell and the remote page see it: the detection phase, the running game, the engine
// dot and the library-sharing setting. Its properties are the real model's (a C++ test holds them to it).
QtObject {
    readonly property var testRecords: ["bottleFolderOpenings"]
    property int bottleFolderOpenings: 0
    property string phaseName: "checking"
    property string phaseMessage: ""
    property string steamMissingMessage: ""
    property string running: ""
    property bool windowsEngineMissing: false
    property url crossOverPage: "https://crossover.example/get"
    property url whiskyPage: "https://whisky.example/"
    property string wineInstallCommand: ""
    property bool shareLibrary: false

    function showBottleFolder() { bottleFolderOpenings += 1 }
}
