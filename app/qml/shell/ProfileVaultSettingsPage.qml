import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance
import Tolvane.Profile

// The profile and vault tab: the saves vault's folder and backup, the gamer profile's name, level badge and
// ledger status, and the cinema full-screen and quick-menu options. Every control edits its owner at once.
SettingsForm {
    id: page

    // The page's status lines, the profile manager it edits and the gamer profile (app/profile).
    required property var profile
    readonly property var manager: profile.manager
    // The cinema controller whose options the page edits.
    required property var fullScreen
    // The quick menu's key combination, from the cinema controller.
    readonly property string shortcut: fullScreen.shortcutText

    // "Open Gamer Profile…" shows the profile sheet in the main window, which should come to the front.
    signal mainWindowWanted()

    VaultFolderChooser {
        id: folderDialog
        objectName: "vaultFolderDialog"
        model: page.profile.gamerProfile
    }

    SettingsSection {
        title: "Saves & Achievements Vault"

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Column {
                Layout.fillWidth: true
                spacing: 3
                PageText { text: "Vault Folder"; textStyle: "callout"; font.weight: Font.DemiBold }
                PageText {
                    id: vaultPath
                    objectName: "vaultPath"
                    width: parent.width
                    // A long path keeps its start and its last folders, cut in the middle to two lines.
                    text: UserText.middleCut(UserText.homeShortened(page.manager.vaultRootPath), vaultPath.font, vaultPath.width, 2)
                    textFormat: Text.PlainText
                    textStyle: "caption"
                    font.family: "monospace"
                    color: TolvaneTheme.secondary
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 2
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SecondaryGlassButton {
                objectName: "chooseVaultFolder"
                text: "Choose Folder…"
                onClicked: folderDialog.openAtVault()
            }
            SecondaryGlassButton {
                objectName: "openVaultFolder"
                text: UserText.platformWording("Open in Finder")
                onClicked: page.profile.gamerProfile.openVault()
            }
            SecondaryGlassButton {
                objectName: "backupSavesNow"
                text: page.manager.isSyncingVault ? "Backing Up…" : "Backup Saves Now"
                enabled: !page.manager.isSyncingVault
                onClicked: page.profile.backupAllSavesNow()
            }
            Item { Layout.fillWidth: true }
            SecondaryGlassButton {
                objectName: "resetVaultFolder"
                visible: page.profile.hasCustomVaultFolder
                text: "Reset Default"
                onClicked: page.profile.resetVaultFolderToDefault()
            }
        }
        CardDivider {}
        SwitchRow {
            objectName: "autoBackupSaves"
            Layout.fillWidth: true
            label: "Automatically back up non-Steam & CD/ISO saves"
            infoTitle: label
            infoMessage: "Copies updated career saves (e.g. Need for Speed Underground 2) into your Vault/Saves folder with timestamped snapshots."
            infoIconSize: 11.5
            checked: page.manager.autoBackupSaves
            onToggledTo: value => page.manager.autoBackupSaves = value
        }
        PageText {
            objectName: "vaultSyncNote"
            visible: text.length > 0
            Layout.fillWidth: true
            text: page.manager.lastVaultSyncNote
            textFormat: Text.PlainText
            textStyle: "caption"
            color: TolvaneTheme.secondary
            wrapMode: Text.Wrap
        }
    }

    SettingsSection {
        title: "Unified Gamer Profile (Steam + Discs / ISOs + Offline)"

        TextField {
            objectName: "displayName"
            Layout.fillWidth: true
            placeholderText: "Display name (optional)"
            Accessible.name: "Display name (optional)"
            text: page.manager.customProfileName
            onTextEdited: page.manager.customProfileName = text
        }
        CardDivider {}
        SwitchRow {
            objectName: "hideProfileLevel"
            Layout.fillWidth: true
            label: "Hide Gamer Level badge"
            infoTitle: label
            infoMessage: "Hides your numeric Steam-style Level across the sidebar and profile header while keeping achievement tracking active privately."
            infoIconSize: 11.5
            checked: page.manager.hideProfileLevel
            onToggledTo: value => page.manager.hideProfileLevel = value
        }
        CardDivider {}
        RowLayout {
            Layout.fillWidth: true
            Column {
                Layout.fillWidth: true
                spacing: 2
                PageText {
                    objectName: "levelLine"
                    text: page.profile.levelLine
                    textStyle: "caption"
                    font.weight: Font.DemiBold
                }
                PageText {
                    objectName: "ledgerLine"
                    width: parent.width
                    text: page.profile.ledgerLine
                    textFormat: Text.PlainText
                    textStyle: "caption2"
                    color: TolvaneTheme.tint(page.profile.ledgerTint)
                    wrapMode: Text.Wrap
                }
            }
            SecondaryGlassButton {
                objectName: "openGamerProfile"
                text: "Open Gamer Profile…"
                onClicked: {
                    page.profile.showGamerProfile()
                    page.mainWindowWanted()
                }
            }
        }
    }

    SettingsSection {
        title: "Full Screen & " + page.shortcut + " Quick Controls"

        SwitchRow {
            objectName: "autoFullScreenClassicGames"
            Layout.fillWidth: true
            label: "Launch classic .exe & CD/ISO games directly in Full Screen"
            infoTitle: label
            infoMessage: "Automatically wraps fixed-size DirectX 8/9 games (like SPEED2.EXE) in matte-black Cinema Full Screen whether launched from Tolvane or Steam."
            infoIconSize: 11.5
            checked: page.fullScreen.autoFullScreenClassicGames
            onToggledTo: value => page.fullScreen.autoFullScreenClassicGames = value
        }
        CardDivider {}
        SwitchRow {
            objectName: "showTopGameControlPill"
            Layout.fillWidth: true
            label: "Show floating top control bar while playing"
            infoTitle: label
            infoMessage: UserText.platformWording("Keeps one-click Full Screen, Minimize to Finder, Close, and " + page.shortcut + " buttons right at the top of the screen.")
            infoIconSize: 11.5
            checked: page.fullScreen.showTopGameControlPill
            onToggledTo: value => page.fullScreen.showTopGameControlPill = value
        }
        CardDivider {}
        SwitchRow {
            objectName: "globalQuickMenuEnabled"
            Layout.fillWidth: true
            label: "Global " + page.shortcut + " Quick Menu"
            infoTitle: label
            infoMessage: UserText.platformWording("Press " + page.shortcut + " anytime inside a game to toggle Full Screen, switch to Finder, open Tolvane, or close the game cleanly.")
            infoIconSize: 11.5
            checked: page.fullScreen.globalQuickMenuEnabled
            onToggledTo: value => page.fullScreen.globalQuickMenuEnabled = value
        }
        CardDivider {}
        SwitchRow {
            objectName: "showStartupShortcutHint"
            Layout.fillWidth: true
            label: "Show " + page.shortcut + " shortcut notice when a game starts"
            infoTitle: label
            infoMessage: UserText.platformWording("Displays a brief 4.5-second banner on your Mac screen reminding you about " + page.shortcut + ".")
            infoIconSize: 11.5
            checked: page.fullScreen.showStartupShortcutHint
            onToggledTo: value => page.fullScreen.showStartupShortcutHint = value
        }
        CardDivider {}
        SecondaryGlassButton {
            objectName: "previewQuickMenu"
            text: "Preview " + page.shortcut + " Quick Menu Now"
            onClicked: page.fullScreen.presentQuickActionMenu()
        }
    }
}
