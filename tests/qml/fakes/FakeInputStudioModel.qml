import QtQml

// The input page's model as the page sees it, recording when the page showed. Its properties and functions are
// the real model's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["pageShowings"]
    property int pageShowings: 0
    property QtObject controllers: null
    property QtObject settings: null
    property bool steamInBottle: false
    property bool steamOSVMInstalled: false

    function pageShown() { pageShowings += 1 }
    function checkSteam() {}
}
