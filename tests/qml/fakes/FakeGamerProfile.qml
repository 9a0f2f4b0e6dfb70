import QtQml

// The gamer profile sheet's model as the sheet and the rail see it, recording the calls it receives. Its
// properties and functions are the real model's (a C++ test holds them to it); only the names in testRecords are
// the test's own.
QtObject {
    readonly property var testRecords: ["verifies", "vaultOpens", "chosenFolders", "madeFolders"]
    property int verifies: 0
    property int vaultOpens: 0
    property var chosenFolders: []
    property var madeFolders: []

    property string displayName: "Tolvane Player"
    property bool levelHidden: false
    property var levelStatus: ({ level: 7, totalXP: 640, steamPlayerLevel: null })
    property var levelBadge: ({ text: "Level 7", symbol: "rosette", tint: "accent" })
    property var integrityBadge: ({ text: "Keyring Sealed", symbol: "lock.shield.fill", tint: "green" })
    property string emblemNumber: "7"
    property real levelFraction: 0.4
    property string pointsText: "640 Verified Points"
    property string achievementsText: "19 / 51 achievements"
    property string playedText: "42.5 hrs played"
    property var tiles: []
    property bool integrityWarning: false
    property string sealedText: "· 12 sealed"
    property string vaultPath: "/home/player/.local/share/Tolvane/Vault"
    property url vaultUrl: "file:///home/player/.local/share/Tolvane/Vault"
    property bool isSyncingVault: false
    property var localGames: []
    property var steamGames: []
    property string steamSummary: "0 active · 0 tracked"
    property string pointsInfoTitle: "How Real Points & Level Work"
    property string pointsInfoMessage: "Steam Level is read directly from your local Steam profile."
    property string vaultInfoTitle: "Enclosed Anti-Tamper Ledger"
    property string vaultInfoMessage: "Every milestone unlocks strictly from real gameplay duration."
    property string localInfoTitle: "Direct Disc & Save Verification"
    property string localInfoMessage: "Imported .exe and .iso games start honestly at 0%."
    property string steamInfoTitle: "Direct Steam Stats Verification"
    property string steamInfoMessage: "Read directly from Steam's local appcache/stats binary files."

    signal changed()
    signal rescanFinished()

    function verifyAndBackup() { verifies += 1 }
    function openVault() { vaultOpens += 1 }
    function chooseVaultFolder(folder) { chosenFolders = chosenFolders.concat([String(folder)]) }
    function makeFolder(parent, name) {
        const made = String(parent) + "/" + name
        madeFolders = madeFolders.concat([made])
        return made
    }
}
