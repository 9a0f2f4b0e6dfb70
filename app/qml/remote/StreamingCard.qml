import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The streaming card: whether the streaming host is ready, starting it, its own page, the addresses a client
// should use, the setup steps and a launch of the selected game for streaming. Every value is the streaming
// model's, the library's or the page model's.
PageCard {
    id: card

    required property var model
    readonly property var streaming: model.streaming
    readonly property var library: model.library
    property var openExternally: function(address) { return Qt.openUrlExternally(address) }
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
                fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.purple, 0.14))]
            }
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "play.tv.fill"
                size: 16
                font.weight: Font.DemiBold
                color: TolvaneTheme.purple
            }
        }
        ColumnLayout {
            spacing: 2
            PageText { text: "Stream to Screen"; textStyle: "headline"; font.bold: true; font.letterSpacing: -0.204 }
            PageText {
                text: UserText.platformWording("Play Mac games smoothly on iPhone, iPad, or Apple TV.")
                textStyle: "caption"
                color: TolvaneTheme.secondary
            }
        }
        Item { Layout.fillWidth: true }
        RemoteStatusBadge {
            objectName: "streamingBadge"
            title: card.model.readinessBadge.label
            symbol: card.model.readinessBadge.symbol
            tint: TolvaneTheme.tint(card.model.readinessBadge.tint)
        }
    }

    RowLayout {
        spacing: 8
        ProminentGlassButton {
            objectName: "startHost"
            visible: card.streaming.readiness === "hostStopped"
            text: "Start Sunshine"
            enabled: !card.streaming.starting
            contentItem: Row {
                spacing: 4
                Spinner {
                    objectName: "startSpinner"
                    visible: card.streaming.starting
                    running: visible
                    implicitWidth: 14
                    implicitHeight: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
                SymbolLabel {
                    symbol: card.streaming.starting ? "" : "play.fill"
                    text: "Start Sunshine"
                    textSize: TolvaneTheme.textSize.callout
                    color: TolvaneTheme.white
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: card.streaming.startHost()
        }
        SecondaryGlassButton {
            objectName: "openControlPage"
            text: "Open Sunshine Web UI"
            contentItem: SymbolLabel { symbol: "safari"; text: "Open Sunshine Web UI"; textSize: TolvaneTheme.textSize.callout }
            onClicked: card.openExternally(card.model.controlPage)
        }
        SecondaryGlassButton {
            objectName: "refreshStreaming"
            text: "Refresh"
            contentItem: SymbolLabel {
                symbol: "arrow.triangle.2.circlepath"
                text: "Refresh"
                textSize: TolvaneTheme.textSize.callout
            }
            onClicked: card.streaming.refresh()
        }
    }

    PageText {
        objectName: "streamingMessage"
        visible: card.streaming.message.length > 0
        Layout.fillWidth: true
        text: card.streaming.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        textStyle: "caption"
        color: TolvaneTheme.secondary
    }

    ColumnLayout {
        spacing: 8
        PageText {
            text: "Streaming Host Addresses"
            textStyle: "caption"
            font.weight: Font.DemiBold
            color: TolvaneTheme.secondary
        }
        RowLayout {
            spacing: 8
            AddressChip {
                objectName: "wifiAddress"
                Layout.fillWidth: true
                label: "Same Wi-Fi"
                symbol: "wifi"
                address: card.streaming.localAddress
                copied: card.model.copiedTag === "wifi"
                reduceMotion: card.reduceMotion
                onCopyRequested: address => card.model.copyText(address, "wifi")
            }
            AddressChip {
                objectName: "tailscaleAddress"
                Layout.fillWidth: true
                label: "Away (Tailscale)"
                symbol: "network"
                address: card.streaming.tailscaleAddress
                copied: card.model.copiedTag === "tailscale"
                reduceMotion: card.reduceMotion
                onCopyRequested: address => card.model.copyText(address, "tailscale")
            }
        }
    }

    CardDivider {}

    DisclosureSection {
        objectName: "setupSteps"
        Layout.fillWidth: true
        title: "Setup Steps (Moonlight)"
        Repeater {
            model: card.model.setupSteps
            RowLayout {
                id: step
                required property int index
                required property string modelData
                Layout.fillWidth: true
                spacing: 8
                Item {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 19
                    implicitHeight: 19
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.85)
                    }
                    Text {
                        anchors.centerIn: parent
                        text: step.index + 1
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.caption2
                        font.bold: true
                        color: TolvaneTheme.white
                    }
                }
                PageText {
                    objectName: "stepText"
                    Layout.fillWidth: true
                    text: step.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    textStyle: "caption"
                    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.9)
                }
            }
        }
    }

    CardDivider {}

    RowLayout {
        objectName: "launchRow"
        visible: card.library.hasSelectedGame
        spacing: 10
        ColumnLayout {
            spacing: 2
            PageText { text: "Ready to Stream"; textStyle: "caption"; color: TolvaneTheme.secondary }
            PageText {
                text: card.library.selectedGameName
                textFormat: Text.PlainText
                textStyle: "callout"
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item { Layout.fillWidth: true }
        ProminentGlassButton {
            id: launchButton
            objectName: "launchForStreaming"
            text: "Launch " + card.library.selectedGameName + " for Streaming"
            enabled: card.library.selectedGamePlayable
            contentItem: SymbolLabel {
                symbol: "play.fill"
                text: launchButton.text
                textSize: TolvaneTheme.textSize.callout
                color: TolvaneTheme.white
            }
            onClicked: card.model.launchSelectedForStreaming()
        }
    }
    RowLayout {
        objectName: "noGameRow"
        visible: !card.library.hasSelectedGame
        PageText {
            text: "Install or select a game in Game Library to launch it for streaming."
            textStyle: "caption"
            color: TolvaneTheme.secondary
        }
        Item { Layout.fillWidth: true }
        SecondaryGlassButton {
            objectName: "openLibrary"
            text: "Open Game Library"
            onClicked: card.model.openLibrary()
        }
    }
}
