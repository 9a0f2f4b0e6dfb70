import QtQuick
import Tolvane.Design
import Tolvane.Performance

// The label of a settings picker or slider: its title, then an info button that shows the detail in a popover.
// Without a detail there is no button; the detail is never shown inline.
Row {
    id: label

    property string title
    property string detail

    spacing: 6

    PageText {
        text: label.title
        anchors.verticalCenter: parent.verticalCenter
    }
    InfoPointButton {
        objectName: "settingInfo"
        visible: label.detail.length > 0
        title: label.title
        message: label.detail
        iconSize: 11.5
        anchors.verticalCenter: parent.verticalCenter
    }
}
