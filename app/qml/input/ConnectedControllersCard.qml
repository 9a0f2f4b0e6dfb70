import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The controllers connected now, one tile each, with the button that reads them again.
PageCard {
    id: card

    required property var monitor

    RowLayout {
        Layout.fillWidth: true
        Row {
            spacing: 6
            PageText { text: "Connected Controllers"; textStyle: "headline" }
            InfoPointButton {
                title: "Live Controller Detection"
                message: UserText.platformWording("Auto-updates via macOS GameController notifications whenever you pair or unplug a DualSense, Xbox, or Switch Pro controller.")
                iconSize: 11.5
            }
        }
        Item { Layout.fillWidth: true }
        SecondaryGlassButton {
            objectName: "refreshControllers"
            text: "Refresh"
            contentItem: SymbolLabel {
                symbol: "arrow.triangle.2.circlepath"
                text: "Refresh"
                textSize: TolvaneTheme.textSize.callout
            }
            onClicked: card.monitor.refresh()
        }
    }
    CardDivider {}
    GridLayout {
        objectName: "controllerGrid"
        visible: card.monitor.count > 0
        Layout.fillWidth: true
        // As many columns of at least 260 points as fit.
        columns: Math.max(1, Math.floor((width + 10) / (260 + 10)))
        columnSpacing: 10
        rowSpacing: 10
        Repeater {
            model: card.monitor.controllers
            ControllerTile {
                required property var modelData
                objectName: "controllerTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                controller: modelData
            }
        }
    }
    Rectangle {
        objectName: "noControllers"
        visible: card.monitor.count === 0
        Layout.fillWidth: true
        implicitHeight: emptyRow.implicitHeight + 20
        radius: 12
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.03)
        Row {
            id: emptyRow
            x: 10
            y: 10
            spacing: 10
            SymbolIcon {
                symbol: "gamecontroller"
                size: TolvaneTheme.textSize.title3
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
            PageText {
                text: "No controller detected — connect via Bluetooth or USB-C."
                textStyle: "callout"
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
