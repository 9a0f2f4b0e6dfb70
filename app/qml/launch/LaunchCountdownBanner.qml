import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The card of a launch in progress: a round badge with the time or the state, the countdown's headline,
// status, progress and subtitle, and the actions on the launch. It draws whatever stage the countdown is in;
// the canvas decides when it is shown. Every text comes from the countdown.
CardSurface {
    id: banner

    // The launcher that acts on the launch: bringing its game forward, its full screen and its stop.
    required property var launcher
    required property var countdown
    // The full-screen button needs the cinema controller; it is left out without one.
    property bool fullScreenAvailable: false

    readonly property string stage: countdown.stage
    readonly property bool warning: stage === "stalled" || stage === "timedOut"
    readonly property bool minimizing: stage === "minimizing"
    readonly property color stageColor: warning ? TolvaneTheme.orange : minimizing ? TolvaneTheme.green : TolvaneTheme.accent
    readonly property bool estimateLeft: countdown.remainingSeconds >= 1
    readonly property string badgeText: minimizing ? String(countdown.secondsLeft)
                                                   : estimateLeft ? countdown.formattedRemaining : countdown.formattedElapsed
    readonly property string statusText: minimizing ? "Minimizing automatically"
                                                    : estimateLeft ? "Est. " + countdown.formattedRemaining + " left"
                                                                   : "Elapsed " + countdown.formattedElapsed

    objectName: "launchCountdownBanner"
    radius: 15
    implicitHeight: row.implicitHeight + 20
    implicitWidth: 520

    Row {
        id: row
        x: 14
        y: 10
        width: banner.width - 28
        spacing: 14

        Rectangle {
            objectName: "badge"
            width: 40
            height: 40
            radius: 20
            color: TolvaneTheme.withAlpha(banner.stageColor, 0.16)
            anchors.verticalCenter: parent.verticalCenter

            SymbolIcon {
                objectName: "badgeWarning"
                visible: banner.warning
                anchors.centerIn: parent
                symbol: "exclamationmark.triangle.fill"
                size: 16
                color: TolvaneTheme.orange
            }
            Text {
                objectName: "badgeText"
                visible: !banner.warning
                anchors.centerIn: parent
                text: banner.badgeText
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: banner.minimizing ? 17 : 12
                font.weight: Font.Bold
                color: banner.minimizing ? TolvaneTheme.green : TolvaneTheme.accent
            }
        }

        Column {
            id: texts
            width: row.width - 40 - buttons.width - 2 * row.spacing
            spacing: 5
            anchors.verticalCenter: parent.verticalCenter

            Item {
                width: parent.width
                height: Math.max(headline.implicitHeight, status.implicitHeight)
                Text {
                    id: headline
                    objectName: "headline"
                    width: Math.max(0, parent.width - status.implicitWidth - 14)
                    text: banner.countdown.headlineText
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: status
                    objectName: "status"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: banner.statusText
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    font.weight: Font.DemiBold
                    color: banner.minimizing ? TolvaneTheme.green : TolvaneTheme.secondary
                }
            }
            GlassProgressBar {
                objectName: "progress"
                width: parent.width
                fraction: banner.countdown.progress
                tint: banner.stageColor
            }
            Text {
                objectName: "subtitle"
                width: parent.width
                text: banner.countdown.subtitleText
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                color: TolvaneTheme.secondary
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        Row {
            id: buttons
            spacing: 7
            anchors.verticalCenter: parent.verticalCenter

            SecondaryGlassButton {
                objectName: "keepOpen"
                visible: banner.minimizing
                text: "Keep Open"
                font.pixelSize: TolvaneTheme.textSize.caption
                horizontalPadding: 10
                verticalPadding: 5
                onClicked: banner.countdown.keepWindowOpen()
            }
            ProminentGlassButton {
                objectName: "minimizeNow"
                visible: banner.minimizing
                text: "Minimize Now"
                font.pixelSize: TolvaneTheme.textSize.caption
                horizontalPadding: 10
                verticalPadding: 5
                onClicked: {
                    banner.launcher.bringGameWindowForward()
                    banner.countdown.minimizeTolvaneNow()
                }
            }
            ProminentGlassButton {
                id: fullScreenButton
                objectName: "fullScreen"
                visible: !banner.minimizing && banner.fullScreenAvailable
                text: "Full Screen"
                labelWeight: Font.Medium
                font.pixelSize: TolvaneTheme.textSize.caption
                horizontalPadding: 10
                verticalPadding: 5
                ToolTip.visible: hovered
                ToolTip.text: "Full screen the active game window (Meta+Ctrl+G)"
                ToolTip.delay: 600
                contentItem: Row {
                    spacing: 4
                    SymbolIcon {
                        symbol: "arrow.up.left.and.arrow.down.right"
                        size: fullScreenButton.font.pixelSize + 1
                        color: fullScreenButton.labelColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: fullScreenButton.text
                        font: fullScreenButton.font
                        color: fullScreenButton.labelColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onClicked: banner.launcher.toggleActiveGameFullScreen()
            }
            SecondaryGlassButton {
                id: stopButton
                objectName: "stop"
                visible: !banner.minimizing
                text: "Stop"
                labelWeight: Font.Medium
                font.pixelSize: TolvaneTheme.textSize.caption
                horizontalPadding: 10
                verticalPadding: 5
                contentItem: Row {
                    spacing: 4
                    SymbolIcon {
                        symbol: "stop.fill"
                        size: stopButton.font.pixelSize + 1
                        color: stopButton.labelColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: stopButton.text
                        font: stopButton.font
                        color: stopButton.labelColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onClicked: banner.launcher.stopRunningGameFromView()
            }
        }
    }
}
