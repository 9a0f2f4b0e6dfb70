import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// One filter of the toolbar: its title and, from 1 on, its count; filled with the accent colour when current.
AbstractButton {
    id: pill

    property string filter
    property int count: 0
    property bool selected: false

    objectName: "filterPill." + filter
    horizontalPadding: 11
    verticalPadding: 5

    contentItem: Row {
        spacing: 5
        Text {
            objectName: "pillTitle"
            text: pill.filter
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: pill.selected ? Font.DemiBold : Font.Medium
            color: pill.selected ? TolvaneTheme.white : TolvaneTheme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "pillCount"
            visible: pill.count >= 1
            text: pill.count
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption2 - 1
            font.weight: Font.DemiBold
            color: pill.selected ? TolvaneTheme.withAlpha(TolvaneTheme.white, 0.88) : TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: height / 2
        color: pill.selected ? TolvaneTheme.accent : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
        border.width: 1
        border.color: pill.selected ? TolvaneTheme.withAlpha(TolvaneTheme.white, 0.18)
                                    : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
    }
}
