import QtQml

// The profile tab's lines, the profile manager and the gamer profile as the tab sees them, recording the folder
// resets, the backups and the requests for the gamer profile. Its
// properties and functions are the real model's (a C++ test holds them to it); only the names in testRecords are
// the test's own.
QtObject {
    readonly property var testRecords: ["resets", "vaultBackups", "gamerProfileShows"]
    property int resets: 0
    property int vaultBackups: 0
    property int gamerProfileShows: 0

    property QtObject manager: null
    property QtObject gamerProfile: null
    property bool hasCustomVaultFolder: false
    property string levelLine: "Level 7 · 640 verified pts (19/51 achievements)"
    property string ledgerLine: "Keyring HMAC-SHA256 sealed (12 verified events)"
    property string ledgerTint: "green"

    function resetVaultFolderToDefault() {
        resets += 1
        hasCustomVaultFolder = false
    }
    function backupAllSavesNow() { vaultBackups += 1 }
    function showGamerProfile() { gamerProfileShows += 1 }
}
