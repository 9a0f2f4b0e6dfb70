import QtQml

// The optimizer as the menus see it, recording the section selected when a benchmark run was asked for. Its
// functions are the real optimizer's (a C++ test holds them to it); only the names in testRecords are the test's.
QtObject {
    readonly property var testRecords: ["store", "sectionsAtRun"]
    property QtObject store: null
    property var sectionsAtRun: []
    property bool launching: false
    property string message: ""

    function runBenchmark() { sectionsAtRun = sectionsAtRun.concat([store ? store.selectedSection : ""]) }
}
