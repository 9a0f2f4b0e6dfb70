import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design

// A small round button beside a section title that opens an explanation. The explanation hides itself after a
// time that grows with the length of the text: 10 s under 121 characters, 50 s under 321, else 150 s, counting
// the characters a reader sees.
T.AbstractButton {
    id: control

    property string title
    property string message
    property string symbol: "info.circle"
    property real iconSize: 12.5

    property bool isPresented: false
    property bool popoverBelow: false
    readonly property real popoverGap: 6
    property int remainingSeconds: 0
    property int totalSeconds: 0
    readonly property bool isHovered: hovered

    readonly property int messageLength: UserText.characterCount(message.trim())
    readonly property int displaySeconds: UserText.infoPointDismissSeconds(message)
    readonly property int popoverWidth: messageLength > 320 ? 360 : messageLength < 121 ? 250 : 310
    readonly property string tooltipText: title + " (auto-hides in " + displaySeconds + "s)"

    function present() {
        // Above the button where the window has room for it, else below: left to the popup's own flip, an explanation
        // near the window's top is moved again at every layout, without end.
        popoverBelow = control.mapToItem(null, 0, 0).y < popover.implicitHeight + popoverGap
        totalSeconds = displaySeconds
        remainingSeconds = displaySeconds
        isPresented = true
        countdown.restart()
    }

    function dismiss() {
        countdown.stop()
        isPresented = false
    }

    implicitWidth: 22
    implicitHeight: 22
    hoverEnabled: true
    Accessible.name: "Info: " + title

    onClicked: isPresented ? dismiss() : present()
    // A button hidden with its page takes its explanation away with it.
    onVisibleChanged: if (!visible) dismiss()

    ToolTip.visible: hovered && !isPresented
    ToolTip.text: tooltipText

    background: Rectangle {
        radius: width / 2
        color: control.isPresented ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.16)
             : control.isHovered ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08) : TolvaneTheme.clear
        FocusRing {
            shown: control.visualFocus
            controlRadius: parent.width / 2
        }
    }
    contentItem: SymbolIcon {
        symbol: control.symbol
        size: control.iconSize
        font.weight: Font.Medium
        color: control.isPresented || control.isHovered ? TolvaneTheme.primary
             : TolvaneTheme.withAlpha(TolvaneTheme.secondary, TolvaneTheme.secondary.a * 0.75)
    }

    // One tick a second; at zero the popover closes. Stopping the timer is the only cancellation.
    Timer {
        id: countdown
        interval: 1000
        repeat: true
        onTriggered: {
            control.remainingSeconds = Math.max(0, control.remainingSeconds - 1)
            if (control.remainingSeconds <= 0) control.dismiss()
        }
    }

    Popup {
        id: popover
        objectName: "infoPopover"
        visible: control.isPresented
        y: control.popoverBelow ? control.height + control.popoverGap : -implicitHeight - control.popoverGap
        x: (control.width - width) / 2
        width: control.popoverWidth
        padding: 14
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: control.dismiss()

        background: CardSurface { radius: 12 }

        contentItem: Column {
            spacing: 10

            // Symbol, title, a spacer of at least 8 that takes what the title leaves, remaining time, close.
            RowLayout {
                objectName: "infoHeader"
                width: parent.width
                spacing: 7

                SymbolIcon {
                    symbol: "info.circle.fill"
                    size: 13
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.accent
                }
                Text {
                    id: headerTitle
                    objectName: "infoTitle"
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    text: control.title
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                    Layout.preferredWidth: 8
                }
                Rectangle {
                    id: remaining
                    implicitWidth: remainingText.implicitWidth + 12
                    implicitHeight: remainingText.implicitHeight + 4
                    radius: height / 2
                    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                    Text {
                        id: remainingText
                        anchors.centerIn: parent
                        text: control.remainingSeconds + "s"
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.caption2
                        font.weight: Font.Medium
                        color: TolvaneTheme.secondary
                    }
                }
                T.AbstractButton {
                    id: close
                    objectName: "infoClose"
                    implicitWidth: 20
                    implicitHeight: 20
                    Accessible.name: "Close Info"
                    onClicked: control.dismiss()
                    background: Rectangle {
                        radius: 10
                        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
                    }
                    contentItem: SymbolIcon {
                        symbol: "xmark"
                        size: 9.5
                        font.weight: Font.Bold
                        color: TolvaneTheme.secondary
                    }
                    FocusRing {
                        shown: close.visualFocus
                        controlRadius: 10
                    }
                }
            }
            Text {
                width: parent.width
                text: control.message
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize * 1.2 + 2.5
                wrapMode: Text.Wrap
            }
            GlassProgressBar {
                width: parent.width
                fraction: control.totalSeconds > 0 ? control.remainingSeconds / control.totalSeconds : 0
                tint: TolvaneTheme.accent
                barHeight: 3
            }
        }
    }

    Component.onDestruction: countdown.stop()
}
