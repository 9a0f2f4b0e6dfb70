import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// A switch with its label on the left. It shows `checked` as given and reports a flip through `toggledTo`, so the
// owner of the value decides what it becomes.
Row {
    id: row

    property string label
    property bool checked: false

    signal toggledTo(bool value)

    spacing: 8

    PageText {
        text: row.label
        textStyle: "callout"
        font.weight: Font.Medium
        anchors.verticalCenter: parent.verticalCenter
    }
    Switch {
        id: toggle
        objectName: "toggle"
        checked: row.checked
        Accessible.name: row.label
        anchors.verticalCenter: parent.verticalCenter
        onToggled: {
            const wanted = checked
            checked = Qt.binding(() => row.checked)
            row.toggledTo(wanted)
        }
    }
}
