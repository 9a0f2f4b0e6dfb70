import QtQuick
import Tolvane.Design

// A chart's legend entry: a dot in its colour before its label.
Row {
    property color color
    property string label

    spacing: 4
    Rectangle {
        width: 7
        height: 7
        radius: 3.5
        color: parent.color
        anchors.verticalCenter: parent.verticalCenter
    }
    PageText {
        text: parent.label
        textStyle: "caption2"
        color: TolvaneTheme.secondary
        anchors.verticalCenter: parent.verticalCenter
    }
}
