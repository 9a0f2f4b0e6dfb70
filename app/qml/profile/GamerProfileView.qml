import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The gamer profile sheet: the player's name, level emblem and badges, points and level progress; the actions
// (hide the level, verify and back up, open the vault); four summary tiles; the vault card; the completion of the
// local games and of the Steam games with achievements. Its one state of its own is whether a verify it started
// still waits for its rescan; every figure comes from the model.
Item {
    id: view

    required property var model
    // True from a press of "Verify & Backup" until a rescan has finished.
    property bool isVerifying: false
    readonly property bool busy: isVerifying || model.isSyncingVault

    signal closeRequested()

    objectName: "gamerProfileView"
    implicitWidth: 760
    implicitHeight: 640

    function tintOf(name) {
        switch (name) {
        case "green": return TolvaneTheme.green
        case "orange": return TolvaneTheme.orange
        case "blue": return TolvaneTheme.blue
        case "yellow": return TolvaneTheme.yellow
        case "secondary": return TolvaneTheme.secondary
        default: return TolvaneTheme.accent
        }
    }

    function verify() {
        if (isVerifying) return
        isVerifying = true
        model.verifyAndBackup()
    }

    VaultFolderChooser {
        id: folderDialog
        objectName: "vaultFolderDialog"
        model: view.model
    }

    Connections {
        target: view.model
        function onRescanFinished() { view.isVerifying = false }
    }

    StudioCanvasBackground {
        anchors.fill: parent
    }

    Column {
        anchors.fill: parent

        Item {
            id: header
            width: parent.width
            height: headerRow.implicitHeight + 40

            Row {
                id: headerRow
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 14

                ProfileEmblem {
                    objectName: "profileEmblem"
                    number: view.model.emblemNumber
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    width: headerRow.width - 56 - close.width - 2 * headerRow.spacing
                    spacing: 5
                    anchors.verticalCenter: parent.verticalCenter

                    Row {
                        spacing: 8
                        Text {
                            objectName: "displayName"
                            text: view.model.displayName
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.title
                            font.weight: Font.Bold
                            color: TolvaneTheme.primary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        GlassPillBadge {
                            objectName: "levelBadge"
                            text: view.model.levelBadge.text
                            symbol: view.model.levelBadge.symbol
                            tint: view.tintOf(view.model.levelBadge.tint)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        GlassPillBadge {
                            objectName: "integrityBadge"
                            text: view.model.integrityBadge.text
                            symbol: view.model.integrityBadge.symbol
                            tint: view.tintOf(view.model.integrityBadge.tint)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        InfoPointButton {
                            title: view.model.pointsInfoTitle
                            message: view.model.pointsInfoMessage
                            symbol: "info.circle"
                            iconSize: 12.5
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Row {
                        spacing: 6
                        Text {
                            objectName: "pointsText"
                            text: view.model.pointsText
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            font.weight: Font.DemiBold
                            color: TolvaneTheme.primary
                        }
                        Text {
                            text: "·"
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            color: TolvaneTheme.tertiary
                        }
                        Text {
                            objectName: "achievementsText"
                            text: view.model.achievementsText
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            color: TolvaneTheme.secondary
                        }
                        Text {
                            text: "·"
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            color: TolvaneTheme.tertiary
                        }
                        Text {
                            objectName: "playedText"
                            text: view.model.playedText
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            color: TolvaneTheme.secondary
                        }
                    }
                    GlassProgressBar {
                        objectName: "levelProgress"
                        visible: !view.model.levelHidden
                        width: Math.min(360, parent.width)
                        fraction: view.model.levelFraction
                        tint: TolvaneTheme.accent
                        barHeight: 5
                    }
                }
                Button {
                    id: close
                    objectName: "closeButton"
                    width: 28
                    height: 28
                    flat: true
                    padding: 0
                    anchors.top: parent.top
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.text: "Close Gamer Profile"
                    ToolTip.delay: 600
                    Accessible.name: "Close Gamer Profile"
                    background: Rectangle {
                        radius: 14
                        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
                    }
                    contentItem: SymbolIcon {
                        symbol: "xmark"
                        size: 13
                        color: TolvaneTheme.secondary
                    }
                    onClicked: view.closeRequested()
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22)
        }
        StudioScrollView {
            objectName: "profileScroll"
            width: parent.width
            height: parent.height - header.height - 1

            Column {
                id: content
                width: parent.width
                padding: 20
                spacing: 14

                ProfileCard {
                    objectName: "actionsCard"
                    width: content.width - 40

                    Item {
                        width: parent.width
                        height: Math.max(hideSwitch.implicitHeight, verifyButton.implicitHeight)

                        Switch {
                            id: hideSwitch
                            objectName: "hideLevelSwitch"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Hide Level Badge"
                            checked: view.model.levelHidden
                            palette.base: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.12)
                            palette.light: TolvaneTheme.white
                            palette.dark: TolvaneTheme.accent
                            palette.mid: TolvaneTheme.secondary
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            contentItem: Row {
                                leftPadding: hideSwitch.indicator.width + hideSwitch.spacing
                                spacing: 5
                                SymbolIcon {
                                    symbol: view.model.levelHidden ? "eye.slash" : "eye"
                                    size: TolvaneTheme.textSize.callout
                                    color: TolvaneTheme.primary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    text: hideSwitch.text
                                    font: hideSwitch.font
                                    color: TolvaneTheme.primary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            onToggled: view.model.levelHidden = checked
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            ProminentGlassButton {
                                id: verifyButton
                                objectName: "verifyButton"
                                enabled: !view.busy
                                text: view.busy ? "Verifying…" : "Verify & Backup"
                                contentItem: Row {
                                    spacing: 5
                                    SymbolIcon {
                                        symbol: "arrow.triangle.2.circlepath"
                                        size: TolvaneTheme.textSize.callout
                                        color: TolvaneTheme.white
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Text {
                                        text: verifyButton.text
                                        font: verifyButton.font
                                        color: TolvaneTheme.white
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                                onClicked: view.verify()
                            }
                            SecondaryGlassButton {
                                id: openVaultButton
                                objectName: "openVaultButton"
                                text: "Open Vault"
                                contentItem: Row {
                                    spacing: 5
                                    SymbolIcon {
                                        symbol: "folder"
                                        size: TolvaneTheme.textSize.callout
                                        color: TolvaneTheme.primary
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Text {
                                        text: openVaultButton.text
                                        font: openVaultButton.font
                                        color: TolvaneTheme.primary
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                                onClicked: view.model.openVault()
                            }
                        }
                    }
                }

                Row {
                    objectName: "tiles"
                    width: content.width - 40
                    spacing: 10

                    Repeater {
                        model: view.model.tiles
                        delegate: ProfileStatTile {
                            required property var modelData
                            width: (parent.width - 30) / 4
                            label: modelData.label
                            value: modelData.value
                            sub: modelData.sub
                            symbol: modelData.symbol
                            tint: view.tintOf(modelData.tint) // qmllint disable unqualified
                        }
                    }
                }

                ProfileCard {
                    objectName: "vaultCard"
                    width: content.width - 40

                    Item {
                        width: parent.width
                        height: Math.max(vaultText.implicitHeight, changeFolderButton.implicitHeight)

                        SymbolIcon {
                            id: shield
                            objectName: "vaultShield"
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: view.model.integrityWarning ? "exclamationmark.shield.fill" : "lock.shield.fill"
                            size: 22
                            color: view.model.integrityWarning ? TolvaneTheme.orange : TolvaneTheme.green
                        }
                        Column {
                            id: vaultText
                            x: shield.width + 10
                            width: parent.width - x - changeFolderButton.width - 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3

                            Row {
                                spacing: 6
                                Text {
                                    text: "Saves & Integrity Vault"
                                    font.family: TolvaneTheme.fontFamily
                                    font.pixelSize: TolvaneTheme.textSize.body
                                    font.weight: Font.DemiBold
                                    color: TolvaneTheme.primary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    objectName: "sealedText"
                                    text: view.model.sealedText
                                    font.family: TolvaneTheme.fontFamily
                                    font.pixelSize: TolvaneTheme.textSize.callout
                                    color: TolvaneTheme.secondary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                InfoPointButton {
                                    title: view.model.vaultInfoTitle
                                    message: view.model.vaultInfoMessage
                                    symbol: "info.circle"
                                    iconSize: 12.5
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            Text {
                                objectName: "vaultPath"
                                width: parent.width
                                text: UserText.homeShortened(view.model.vaultPath)
                                elide: Text.ElideMiddle
                                font.family: "monospace"
                                font.pixelSize: TolvaneTheme.textSize.caption
                                color: TolvaneTheme.secondary
                            }
                        }
                        SecondaryGlassButton {
                            id: changeFolderButton
                            objectName: "changeFolderButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Change Folder…"
                            font.pixelSize: TolvaneTheme.textSize.callout
                            horizontalPadding: 11
                            verticalPadding: 5
                            onClicked: folderDialog.openAtVault()
                        }
                    }
                }

                ProfileCard {
                    objectName: "localGamesCard"
                    visible: view.model.localGames.length > 0
                    width: content.width - 40

                    Row {
                        spacing: 6
                        Text {
                            text: "Your PC Discs, ISOs & Local Games"
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.headline
                            font.weight: Font.DemiBold
                            color: TolvaneTheme.primary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        InfoPointButton {
                            title: view.model.localInfoTitle
                            message: view.model.localInfoMessage
                            symbol: "info.circle"
                            iconSize: 12.5
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Repeater {
                        model: view.model.localGames
                        delegate: CompletionRow {
                            required property var modelData
                            width: parent.width
                            row: modelData
                            tintOf: view.tintOf // qmllint disable unqualified
                        }
                    }
                }

                ProfileCard {
                    objectName: "steamGamesCard"
                    visible: view.model.steamGames.length > 0
                    width: content.width - 40

                    Item {
                        width: parent.width
                        height: steamTitle.implicitHeight

                        Row {
                            id: steamTitle
                            spacing: 6
                            Text {
                                text: "Steam Games Completion"
                                font.family: TolvaneTheme.fontFamily
                                font.pixelSize: TolvaneTheme.textSize.headline
                                font.weight: Font.DemiBold
                                color: TolvaneTheme.primary
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            InfoPointButton {
                                title: view.model.steamInfoTitle
                                message: view.model.steamInfoMessage
                                symbol: "info.circle"
                                iconSize: 12.5
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        Text {
                            objectName: "steamSummary"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: view.model.steamSummary
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            color: TolvaneTheme.secondary
                        }
                    }
                    Repeater {
                        model: view.model.steamGames
                        delegate: CompletionRow {
                            required property var modelData
                            width: parent.width
                            row: modelData
                            tintOf: view.tintOf // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
