import QtQml

// The profile manager's preferences and vault state as the settings window sees them. Its properties are the real
// manager's (a C++ test holds them to it).
QtObject {
    readonly property var testRecords: []
    property bool hideProfileLevel: false
    property string customProfileName: ""
    property bool autoBackupSaves: true
    property string vaultRootPath: "/home/player/.local/share/Tolvane/Vault"
    property string lastVaultSyncNote: ""
    property bool isSyncingVault: false
}
