import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// One slider of the graphics popover: its title, the slider writing the browser at every move, and the value as
// a percentage.
RowLayout {
    id: row

    required property var model
    property string title
    property real value: 1
    property real from: 0
    property real to: 1
    readonly property alias slider: slider

    signal moved(real value)

    spacing: 10

    Text {
        Layout.preferredWidth: 72
        text: row.title
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption
        color: TolvaneTheme.secondary
    }
    Slider {
        id: slider
        Layout.fillWidth: true
        from: row.from
        to: row.to
        value: row.value
        live: true
        onMoved: row.moved(slider.value)
    }
    Text {
        objectName: "percent"
        Layout.preferredWidth: 38
        horizontalAlignment: Text.AlignRight
        text: row.model.percentText(row.value)
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption2
        color: TolvaneTheme.secondary
    }
}
