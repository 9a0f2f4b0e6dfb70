import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// A switch with its title and explanation; pressing it asks the owner to store the new value.
RowLayout {
    id: row

    property string title
    property string detail
    property bool checked: false
    readonly property alias control: toggle

    signal toggled(bool on)

    spacing: 12

    Column {
        Layout.fillWidth: true
        spacing: 2
        PageText {
            width: parent.width
            text: row.title
            textStyle: "callout"
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }
        PageText {
            width: parent.width
            text: row.detail
            textStyle: "caption"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
        }
    }
    Switch {
        id: toggle
        objectName: "switch"
        checked: row.checked
        onToggled: {
            row.toggled(checked)
            checked = Qt.binding(() => row.checked)
        }
    }
}
