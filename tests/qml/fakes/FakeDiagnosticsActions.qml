import QtQml

// The support actions' self-test state as the diagnostics page reads it.
QtObject {
    property bool isRunningSelfTest: false
    property var selfTestLines: []
    property var selfTestPassed: null
}
