import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl

// A menu row that shows its action's text as it is written and the action's shortcut on the right, the way
// the platform writes key sequences ("Ctrl+4", "Shift+Ctrl+P"). An "&" in a text is a character: it is
// doubled here, so it is neither hidden nor turned into a mnemonic that would take Alt and the next key.
MenuItem {
    id: item

    readonly property var sequence: item.action && item.action.shortcut !== undefined ? item.action.shortcut : ""
    readonly property string shortcutLabel: keys.nativeText

    text: item.action ? item.action.text.replace(/&/g, "&&") : ""

    // Only reads the sequence's text: the action itself owns the key.
    Shortcut {
        id: keys
        enabled: false
        sequence: item.sequence
    }

    contentItem: Item {
        implicitWidth: title.implicitWidth + (keysLabel.text !== "" ? 32 + keysLabel.implicitWidth : 0)
        implicitHeight: Math.max(title.implicitHeight, keysLabel.implicitHeight)

        IconLabel {
            id: title
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            alignment: Qt.AlignLeft
            spacing: item.spacing
            mirrored: item.mirrored
            display: item.display
            icon: item.icon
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
