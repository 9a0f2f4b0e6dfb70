import QtQuick
import Tolvane.Design

// One fact of the virtual machine plan: title, value in its tint, and a short detail.
Rectangle {
    id: tile

    property string title
    property string value
    property string detail
    property color tint: TolvaneTheme.secondary

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.035)
    border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
    border.width: 1

    Column {
        id: column
        x: 12
        y: 12
        width: tile.width - 24
        spacing: 4
        PageText { text: tile.title; textStyle: "caption"; color: TolvaneTheme.secondary }
        PageText {
            objectName: "tileValue"
            text: tile.value
            textStyle: "title3"
            font.weight: Font.DemiBold
            color: tile.tint
        }
        PageText {
            width: parent.width
            text: tile.detail
            textStyle: "caption2"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
