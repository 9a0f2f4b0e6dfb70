import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// A labelled switch with its explanation: the label and an info button on the left, the switch on the right. It
// shows `checked` as given and reports a flip through `toggledTo`.
RowLayout {
    id: row

    property string label
    property string infoTitle
    property string infoMessage
    property real infoIconSize: 12.5
    property bool checked: false
    property bool accessibleLabel: true

    signal toggledTo(bool value)

    spacing: 6
    opacity: TolvaneTheme.enabledOpacity(enabled)

    PageText {
        text: row.label
        textStyle: "callout"
        font.weight: Font.Medium
    }
    InfoPointButton {
        title: row.infoTitle
        message: row.infoMessage
        iconSize: row.infoIconSize
    }
    Item { Layout.fillWidth: true }
    Switch {
        objectName: "toggle"
        checked: row.checked
        enabled: row.enabled
        Accessible.name: row.accessibleLabel ? row.label : ""
        onToggled: {
            const wanted = checked
            checked = Qt.binding(() => row.checked)
            row.toggledTo(wanted)
        }
    }
}
