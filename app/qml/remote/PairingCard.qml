import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The companion pairing card: the bridge's state, the sharing switch, the six-digit code with copy and renewal,
// the LAN address, the pairing lock and, folded away, the service name and the bridge's routes. Every value is
// the bridge's, the application model's or the page model's; the card keeps nothing.
PageCard {
    id: card

    required property var model
    readonly property var bridge: model.bridge
    readonly property bool running: model.bridgeRunning
    readonly property string lastError: bridge ? bridge.lastError : ""
    readonly property bool locked: bridge ? bridge.isLocked : false
    property bool reduceMotion: TolvaneTheme.reduceMotion

    spacing: 14

    RowLayout {
        spacing: 10
        Item {
            implicitWidth: 36
            implicitHeight: 36
            GlassShape {
                anchors.fill: parent
                radius: 8
                fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14))]
            }
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "iphone.radiowaves.left.and.right"
                size: 16
                font.weight: Font.DemiBold
                color: TolvaneTheme.accent
            }
        }
        ColumnLayout {
            spacing: 2
            PageText { text: "iPhone & iPad Remote"; textStyle: "headline"; font.bold: true; font.letterSpacing: -0.204 }
            PageText {
                text: "Control your library and launch games from your phone."
                textStyle: "caption"
                color: TolvaneTheme.secondary
            }
        }
        Item { Layout.fillWidth: true }
        RemoteStatusBadge {
            objectName: "bridgeBadge"
            title: card.running ? "Listening" : "Off"
            symbol: card.running ? "dot.radiowaves.left.and.right" : "pause.circle"
            tint: card.running ? TolvaneTheme.green : TolvaneTheme.secondary
        }
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: sharingRow.implicitHeight + 20
        GlassShape {
            anchors.fill: parent
            radius: 12
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.035))]
        }
        RowLayout {
            id: sharingRow
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            PageText { text: "Enable Remote Control"; textStyle: "callout"; font.weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            Switch {
                objectName: "sharingSwitch"
                checked: card.model.sharing
                Accessible.name: "Enable Remote Control"
                onToggled: {
                    const wanted = checked
                    checked = Qt.binding(() => card.model.sharing)
                    card.model.setSharing(wanted)
                }
            }
        }
    }

    Row {
        objectName: "errorRow"
        visible: card.lastError.length > 0
        spacing: 8
        SymbolIcon {
            symbol: "exclamationmark.triangle.fill"
            size: TolvaneTheme.textSize.caption
            color: TolvaneTheme.red
            anchors.verticalCenter: parent.verticalCenter
        }
        PageText {
            objectName: "errorText"
            text: card.lastError
            textFormat: Text.PlainText
            textStyle: "caption"
            color: TolvaneTheme.red
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: codeBlock.implicitHeight + 28
        GlassShape {
            anchors.fill: parent
            radius: 12
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.06))]
            strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.18))]
            strokeWidth: 1
        }
        ColumnLayout {
            id: codeBlock
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 8
            PageText {
                text: "6-Digit Pairing Code"
                textStyle: "caption"
                font.weight: Font.DemiBold
                color: TolvaneTheme.secondary
            }
            RowLayout {
                spacing: 8
                Text {
                    objectName: "pairingCode"
                    text: card.model.formattedPairingCode
                    font.family: "monospace"
                    font.pixelSize: 30
                    font.bold: true
                    font.letterSpacing: 3
                    color: card.running ? TolvaneTheme.primary : TolvaneTheme.secondary
                }
                Item { Layout.fillWidth: true }
                SecondaryGlassButton {
                    id: copyCode
                    objectName: "copyCode"
                    readonly property bool copied: card.model.copiedTag === "code"
                    readonly property CopyConfirmation confirmation: CopyConfirmation {
                        copied: copyCode.copied
                        reduceMotion: card.reduceMotion
                    }
                    text: copied ? "Copied" : "Copy"
                    enabled: card.running && card.bridge.pairingToken.length > 0
                    // "Copy" fades into "Copied" with its check and back, in a label as wide as the longer one.
                    contentItem: Item {
                        implicitWidth: Math.max(copyLabel.implicitWidth, copiedLabel.implicitWidth)
                        implicitHeight: Math.max(copyLabel.implicitHeight, copiedLabel.implicitHeight)
                        SymbolLabel {
                            id: copyLabel
                            anchors.centerIn: parent
                            opacity: 1 - copyCode.confirmation.amount
                            symbol: "doc.on.doc"
                            text: "Copy"
                            textSize: TolvaneTheme.textSize.callout
                        }
                        SymbolLabel {
                            id: copiedLabel
                            objectName: "copiedLabel"
                            anchors.centerIn: parent
                            opacity: copyCode.confirmation.amount
                            symbol: "checkmark"
                            text: "Copied"
                            textSize: TolvaneTheme.textSize.callout
                        }
                    }
                    onClicked: card.model.copyText(card.bridge.pairingToken, "code")
                }
                SecondaryGlassButton {
                    objectName: "newCode"
                    text: "New Code"
                    enabled: card.running
                    contentItem: SymbolLabel {
                        symbol: "arrow.triangle.2.circlepath"
                        text: "New Code"
                        textSize: TolvaneTheme.textSize.callout
                    }
                    onClicked: card.model.regenerateCode()
                }
            }
        }
    }

    AddressChip {
        objectName: "lanAddress"
        Layout.fillWidth: true
        label: "LAN Address"
        symbol: "network"
        address: card.model.lanAddress
        copied: card.model.copiedTag === "lan"
        reduceMotion: card.reduceMotion
        onCopyRequested: address => card.model.copyText(address, "lan")
    }

    Item {
        objectName: "lockRow"
        visible: card.locked
        Layout.fillWidth: true
        implicitHeight: lockContent.implicitHeight + 20
        GlassShape {
            anchors.fill: parent
            radius: 12
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.12))]
        }
        RowLayout {
            id: lockContent
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            SymbolIcon { symbol: "exclamationmark.shield.fill"; size: TolvaneTheme.textSize.title3; color: TolvaneTheme.orange }
            // The texts take what the button leaves and wrap there, so the button stays inside a narrow card.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                PageText {
                    objectName: "lockTitle"
                    Layout.fillWidth: true
                    text: "Pairing Locked After 5 Wrong Attempts"
                    textStyle: "callout"
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.orange
                    wrapMode: Text.WordWrap
                }
                PageText {
                    objectName: "lockHint"
                    Layout.fillWidth: true
                    text: "Regenerate a fresh code to unlock remote requests immediately."
                    textStyle: "caption"
                    color: TolvaneTheme.secondary
                    wrapMode: Text.WordWrap
                }
            }
            ProminentGlassButton {
                objectName: "unlockAndRegenerate"
                text: "Unlock & Regenerate"
                onClicked: card.model.regenerateCode()
            }
        }
    }

    DisclosureSection {
        objectName: "advanced"
        Layout.fillWidth: true
        title: "Advanced Network & API"
        RowLayout {
            Layout.fillWidth: true
            SymbolLabel {
                symbol: "lock.shield.fill"
                text: "Private Network + Tailscale CGNAT Filter"
                color: TolvaneTheme.green
            }
            Item { Layout.fillWidth: true }
            PageText {
                objectName: "failedAttempts"
                text: card.model.failedAttemptsText
                textStyle: "caption"
                font.weight: Font.Medium
                color: card.bridge && card.bridge.failedAttempts >= 1 ? TolvaneTheme.orange : TolvaneTheme.secondary
            }
        }
        Text {
            objectName: "serviceLine"
            Layout.fillWidth: true
            text: card.model.serviceLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: "monospace"
            font.pixelSize: TolvaneTheme.textSize.caption
            color: TolvaneTheme.secondary
        }
        EndpointRow { Layout.fillWidth: true; method: "GET"; path: "/tolvane.json"; detail: "Library, profile, running game & telemetry" }
        EndpointRow { Layout.fillWidth: true; method: "POST"; path: "/launch?appid=…"; detail: "Optimize & launch game (paired)" }
        EndpointRow { Layout.fillWidth: true; method: "POST"; path: "/stop"; detail: "Stop active Windows game (paired)" }
        EndpointRow { Layout.fillWidth: true; method: "POST"; path: "/benchmark"; detail: UserText.platformWording("Run Mac hardware benchmark (paired)") }
    }
}
