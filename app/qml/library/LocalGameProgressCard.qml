pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// How far the player has come with an imported game: the local achievements' count, share and bar, whether its
// saves are backed up in the vault (with Backup Saves and, once there is a backup, Open Save Vault), and the
// achievements as tiles in two columns. The model computes everything anew whenever the ledger or the vault
// changes; the buttons start the store's backup or open the backup's folder and show no progress of their own.
ColumnCard {
    id: card

    // {countText, percentText, percentTint, fraction, barTint, vaultBackupPath, vaultText, achievements}
    property var progress: ({})
    readonly property bool backedUp: (progress.vaultBackupPath || "") !== ""

    signal backupRequested()
    signal openVaultRequested()

    objectName: "progressCard"
    padding: 14
    radius: 14
    spacing: 10

    RowLayout {
        width: parent.width
        spacing: 8
        SymbolLabel {
            symbol: "trophy.fill"
            text: "Completion, Achievements & Saves Vault"
            textSize: TolvaneTheme.textSize.headline
        }
        InfoPointButton {
            title: "Verified Disc & Save Achievements"
            message: UserText.platformWording("Local disc, ISO, and .exe games start honestly at 0% until you earn verified monotonic playtime or progress your in-game save across Vault snapshots \u2014 sealed with macOS Keychain HMAC-SHA256.")
            iconSize: 12.5
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "progressCount"
            text: card.progress.countText || ""
            color: TolvaneTheme.secondary
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "progressPercent"
            text: card.progress.percentText || ""
            color: TolvaneTheme[card.progress.percentTint || "secondary"]
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            font.weight: Font.Bold
        }
    }
    GlassProgressBar {
        objectName: "progressBar"
        width: parent.width
        fraction: card.progress.fraction || 0
        tint: TolvaneTheme[card.progress.barTint || "accent"]
        barHeight: 6
    }
    RowLayout {
        objectName: "vaultRow"
        width: parent.width
        spacing: 8
        SymbolIcon {
            objectName: "vaultSymbol"
            symbol: card.backedUp ? "externaldrive.badge.checkmark" : "externaldrive"
            size: TolvaneTheme.textSize.caption
            color: card.backedUp ? TolvaneTheme.green : TolvaneTheme.secondary
        }
        Text {
            objectName: "vaultText"
            Layout.fillWidth: true
            text: card.progress.vaultText || ""
            color: TolvaneTheme.secondary
            wrapMode: card.backedUp ? Text.NoWrap : Text.Wrap
            maximumLineCount: card.backedUp ? 1 : 1000
            elide: card.backedUp ? Text.ElideRight : Text.ElideNone
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption2
        }
        SecondaryGlassButton {
            objectName: "openSaveVault"
            visible: card.backedUp
            text: "Open Save Vault"
            horizontalPadding: 9
            verticalPadding: 4
            font.pixelSize: TolvaneTheme.textSize.caption
            onClicked: card.openVaultRequested()
        }
        SecondaryGlassButton {
            objectName: "backupSaves"
            text: "Backup Saves"
            horizontalPadding: 9
            verticalPadding: 4
            font.pixelSize: TolvaneTheme.textSize.caption
            onClicked: card.backupRequested()
        }
    }
    GridLayout {
        objectName: "achievementGrid"
        width: parent.width
        columns: 2
        columnSpacing: 8
        rowSpacing: 6
        Repeater {
            model: card.progress.achievements || []
            Rectangle {
                id: tile
                required property var modelData
                objectName: "achievement." + modelData.id
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                implicitHeight: tileRow.implicitHeight + 12
                radius: 9
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, modelData.unlocked ? 0.06 : 0.025)
                RowLayout {
                    id: tileRow
                    x: 8
                    width: parent.width - 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Rectangle {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        radius: 7
                        color: tile.modelData.unlocked ? TolvaneTheme.withAlpha(TolvaneTheme.yellow, 0.16)
                                                       : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)
                        SymbolIcon {
                            objectName: "badge"
                            anchors.centerIn: parent
                            symbol: tile.modelData.symbol
                            size: 11
                            font.weight: Font.DemiBold
                            color: tile.modelData.unlocked ? TolvaneTheme.yellow
                                                           : TolvaneTheme.withAlpha(TolvaneTheme.secondary, 0.6)
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 1
                        RowLayout {
                            width: parent.width
                            spacing: 4
                            Text {
                                Layout.fillWidth: true
                                Layout.rightMargin: 2
                                text: tile.modelData.title
                                elide: Text.ElideRight
                                color: tile.modelData.unlocked ? TolvaneTheme.primary : TolvaneTheme.secondary
                                font.family: TolvaneTheme.fontFamily
                                font.pixelSize: TolvaneTheme.textSize.caption2
                                font.weight: Font.DemiBold
                            }
                            Text {
                                objectName: "reward"
                                text: tile.modelData.xpText
                                color: tile.modelData.unlocked ? TolvaneTheme.green
                                                               : TolvaneTheme.withAlpha(TolvaneTheme.secondary, 0.7)
                                font.family: TolvaneTheme.fontFamily
                                font.pixelSize: 10
                                font.weight: Font.Bold
                            }
                        }
                        Text {
                            width: parent.width
                            text: tile.modelData.evidenceNote
                            elide: Text.ElideRight
                            color: TolvaneTheme.secondary
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: 10
                        }
                    }
                }
            }
        }
    }
}
