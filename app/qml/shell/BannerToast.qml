import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// The store's transient notice on a card: an info symbol, the text (two lines at most), the offline pill
// while offline, and the dismiss button.
CardSurface {
    id: toast

    property string notice
    property bool isOnline: true

    signal dismissed()

    objectName: "bannerToast"
    radius: 12
    implicitHeight: Math.max(noticeText.implicitHeight, offline.visible ? offline.implicitHeight : 0, 20) + 18

    Row {
        x: 12
        width: toast.width - 24
        height: toast.height
        spacing: 10

        SymbolIcon {
            id: infoGlyph
            symbol: "info.circle.fill"
            size: TolvaneTheme.textSize.callout + 2
            color: TolvaneTheme.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: noticeText
            objectName: "noticeText"
            width: parent.width - infoGlyph.width - dismiss.width - (offline.visible ? offline.width + 10 : 0) - 8 - 30
            text: toast.notice
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: 8; height: 1 }
        OfflinePill {
            id: offline
            visible: !toast.isOnline
            anchors.verticalCenter: parent.verticalCenter
        }
        T.AbstractButton {
            id: dismiss
            objectName: "dismissBanner"
            implicitWidth: dismissGlyph.implicitWidth + 8
            implicitHeight: dismissGlyph.implicitHeight + 8
            hoverEnabled: true
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Dismiss notice"
            ToolTip.visible: hovered
            ToolTip.text: "Dismiss"
            ToolTip.delay: 600
            onClicked: toast.dismissed()
            contentItem: SymbolIcon {
                id: dismissGlyph
                symbol: "xmark"
                size: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.secondary
            }
            FocusRing {
                shown: dismiss.visualFocus
                controlRadius: 0
            }
        }
    }
}
