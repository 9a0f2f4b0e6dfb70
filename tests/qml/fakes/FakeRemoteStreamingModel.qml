import QtQml

// The remote page's model, recording the calls it receives; a copy shows its confirmation as the real one does.
// Its properties and functions are the real model's (a C++ test holds them to it); only the names in testRecords
// are the test's own.
QtObject {
    readonly property var testRecords: ["copies", "regenerations", "sharingChanges", "libraryOpenings",
                                        "streamingLaunches"]
    property var copies: []
    property int regenerations: 0
    property var sharingChanges: []
    property int libraryOpenings: 0
    property int streamingLaunches: 0

    property QtObject bridge: null
    property QtObject streaming: null
    property QtObject library: null
    property bool sharing: false
    property bool bridgeRunning: bridge !== null && bridge.isRunning
    property string formattedPairingCode: "——— ———"
    property string serviceLine: "_tolvane._tcp · Inactive"
    property string lanAddress: "127.0.0.1:8765"
    property string failedAttemptsText: "Failed attempts: 0 / 5"
    property var readinessBadge: ({ label: "Sunshine Not Installed", symbol: "xmark.circle", tint: "secondary" })
    property var setupSteps: ["First step.", "Second step.", "Third step.", "Fourth step."]
    property url controlPage: "https://localhost:47990"
    property string copiedTag: ""

    function copyText(text, tag) {
        copies = copies.concat([{ text: text, tag: tag }])
        copiedTag = tag
    }
    function regenerateCode() { regenerations += 1 }
    function setSharing(on) { sharingChanges = sharingChanges.concat([on]) }
    function openLibrary() { libraryOpenings += 1 }
    function launchSelectedForStreaming() { streamingLaunches += 1 }
}
