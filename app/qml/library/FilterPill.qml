import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// One filter of the toolbar: its title and, from 1 on, its count; filled with the accent colour when current. A
// change of the current filter blends each pill's colours over the shared hover curve, unless motion is reduced.
AbstractButton {
    id: pill

    property string filter
    property int count: 0
    property bool selected: false
    property bool reduceMotion: TolvaneTheme.reduceMotion
    // 0 for a pill that is not current, 1 for the current one; the colours blend by it.
    property real selectedAmount: selected ? 1 : 0

    function blend(rest, current) {
        const t = selectedAmount
        return Qt.rgba(rest.r + (current.r - rest.r) * t, rest.g + (current.g - rest.g) * t,
                       rest.b + (current.b - rest.b) * t, rest.a + (current.a - rest.a) * t)
    }

    Behavior on selectedAmount {
        enabled: !pill.reduceMotion
        NumberAnimation { duration: TolvaneTheme.hoverDuration; easing.type: Easing.OutQuad }
    }

    objectName: "filterPill." + filter
    horizontalPadding: 11
    verticalPadding: 5

    contentItem: Row {
        spacing: 5
        Text {
            objectName: "pillTitle"
            text: pill.filter
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: pill.selected ? Font.DemiBold : Font.Medium
            color: pill.blend(TolvaneTheme.primary, TolvaneTheme.white)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "pillCount"
            visible: pill.count >= 1
            text: pill.count
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption2 - 1
            font.weight: Font.DemiBold
            color: pill.blend(TolvaneTheme.secondary, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.88))
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: height / 2
        objectName: "pillBackground"
        color: pill.blend(TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06), TolvaneTheme.accent)
        border.width: 1
        border.color: pill.blend(TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08),
                                 TolvaneTheme.withAlpha(TolvaneTheme.white, 0.18))
    }

    FocusRing {
        shown: pill.visualFocus
        controlRadius: pill.height / 2
    }
}
