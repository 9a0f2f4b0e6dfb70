import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// A menu row with its text drawn as written, beside the platform's check mark and submenu arrow.
MenuItem {
    id: item

    contentItem: ControlText {
        readonly property real arrowPadding: item.subMenu && item.arrow ? item.arrow.width + item.spacing : 0
        readonly property real indicatorPadding: item.checkable && item.indicator ? item.indicator.width + item.spacing : 0
        leftPadding: !item.mirrored ? indicatorPadding : arrowPadding
        rightPadding: item.mirrored ? indicatorPadding : arrowPadding
        text: item.text
        font: item.font
        color: item.palette.windowText
    }
}
