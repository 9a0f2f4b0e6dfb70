import QtQuick
import Tolvane.Design

// A hub section's heading with the count of what it lists.
Row {
    id: heading

    property string text
    property int count: 0
    property real textSize: 16

    spacing: 8

    Text {
        objectName: "headingText"
        text: heading.text
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: heading.textSize
        font.weight: Font.Bold
        color: TolvaneTheme.primary
        anchors.verticalCenter: parent.verticalCenter
    }
    CapsuleText {
        objectName: "headingCount"
        text: String(heading.count)
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
        anchors.verticalCenter: parent.verticalCenter
    }
}
