import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// Which log the console shows: one segment a source, labelled with its name.
Rectangle {
    id: picker

    // The segments' values and labels, in order.
    property var values: []
    property var labels: []
    property string current

    signal picked(string value)

    implicitWidth: 260
    implicitHeight: 26
    radius: 7
    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Log Source"

    Row {
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: picker.values.length
            AbstractButton {
                id: segment
                required property int index
                readonly property bool selected: picker.values[segment.index] === picker.current // qmllint disable unqualified
                objectName: "logSource." + picker.values[segment.index] // qmllint disable unqualified
                width: (picker.width - 4) / picker.values.length // qmllint disable unqualified
                height: parent.height
                checkable: false
                Accessible.role: Accessible.PageTab
                Accessible.name: picker.labels[segment.index] // qmllint disable unqualified
                Accessible.selected: segment.selected
                background: Rectangle {
                    radius: 5
                    color: segment.selected ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.14) : TolvaneTheme.clear
                }
                contentItem: Text {
                    text: picker.labels[segment.index] // qmllint disable unqualified
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: segment.selected ? Font.DemiBold : Font.Medium
                    color: segment.selected ? TolvaneTheme.primary : TolvaneTheme.secondary
                }
                onClicked: picker.picked(picker.values[segment.index]) // qmllint disable unqualified
                FocusRing {
                    shown: segment.visualFocus
                    controlRadius: 5
                }
            }
        }
    }
}
