import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// One connected controller: its name, its kind when that says more, its player number and its charge.
Rectangle {
    id: tile

    // {name, category, slotNumber, batteryText, batterySymbol}
    required property var controller

    implicitHeight: row.implicitHeight + 20
    radius: 12
    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.035)
    border.width: 1
    border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)

    RowLayout {
        id: row
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 10
        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 8
            color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "gamecontroller.fill"
                size: 18
                font.weight: Font.DemiBold
                color: TolvaneTheme.accent
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 3
            PageText {
                objectName: "controllerName"
                width: parent.width
                text: tile.controller.name
                textFormat: Text.PlainText
                textStyle: "callout"
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            PageText {
                objectName: "controllerCategory"
                visible: tile.controller.category.length > 0
                width: parent.width
                text: tile.controller.category
                textFormat: Text.PlainText
                textStyle: "caption"
                color: TolvaneTheme.secondary
                elide: Text.ElideRight
            }
            Row {
                spacing: 4
                Rectangle {
                    implicitWidth: playerText.implicitWidth + 14
                    implicitHeight: playerText.implicitHeight + 4
                    radius: height / 2
                    color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
                    PageText {
                        id: playerText
                        objectName: "playerChip"
                        anchors.centerIn: parent
                        text: "Player " + tile.controller.slotNumber
                        textStyle: "caption2"
                        font.weight: Font.DemiBold
                        color: TolvaneTheme.accent
                    }
                }
                Rectangle {
                    objectName: "batteryChip"
                    visible: tile.controller.batteryText.length > 0
                    implicitWidth: battery.implicitWidth + 14
                    implicitHeight: battery.implicitHeight + 4
                    radius: height / 2
                    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
                    SymbolLabel {
                        id: battery
                        anchors.centerIn: parent
                        spacing: 3
                        symbol: tile.controller.batterySymbol
                        text: tile.controller.batteryText
                        textSize: TolvaneTheme.textSize.caption2
                        weight: Font.Normal
                        color: TolvaneTheme.secondary
                    }
                }
            }
        }
    }
}
