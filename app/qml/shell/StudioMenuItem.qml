import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// A menu row that shows its action's text as it is written (the design's text rule) and the action's shortcut on
// the right, the way the platform writes key sequences ("Ctrl+4", "Shift+Ctrl+P").
MenuItem {
    id: item

    readonly property var sequence: item.action && item.action.shortcut !== undefined ? item.action.shortcut : ""
    readonly property string shortcutLabel: keys.nativeText

    // Only reads the sequence's text: the action itself owns the key.
    Shortcut {
        id: keys
        enabled: false
        sequence: item.sequence
    }

    contentItem: Item {
        implicitWidth: title.implicitWidth + (keysLabel.text !== "" ? 32 + keysLabel.implicitWidth : 0)
        implicitHeight: Math.max(title.implicitHeight, keysLabel.implicitHeight)

        ControlText {
            id: title
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            color: item.palette.windowText
        }

        Text {
            id: keysLabel
            objectName: "shortcutLabel"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: item.shortcutLabel
            font: item.font
            color: item.palette.windowText
            opacity: 0.6
        }
    }
}
