import QtQml

// The imported game detail sheet's model, recording the calls it receives. Its properties and functions are the
// real model's (a C++ test holds them to it); only the names in testRecords are the test's own. A test sets the
// facts the sheet draws.
QtObject {
    readonly property var testRecords: ["assetsFolderOpenings", "vaultOpenings"]
    property int assetsFolderOpenings: 0
    property int vaultOpenings: 0

    property string gameID: ""
    property var facts: ({})

    function openAssetsFolder() { assetsFolderOpenings += 1 }
    function openSaveVault() { vaultOpenings += 1 }
}
