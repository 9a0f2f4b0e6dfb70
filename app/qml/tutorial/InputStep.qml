import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// Step 4: how the user plays, the controllers connected when the step was shown (read again by Refresh), and the
// two pad preferences of the SteamOS engine. Every control writes straight through to the shared input settings.
ColumnLayout {
    id: step

    required property var tour
    readonly property var inputSettings: tour.inputSettings
    readonly property var monitor: tour.controllerMonitor

    spacing: 16

    StepHeading {
        Layout.fillWidth: true
        symbol: "dpad"
        title: "Controllers & Input"
        subtitle: UserText.platformWording("Choose how you play. CrossOver passes macOS controllers directly to games; SteamOS VM preferences stay synchronized in Settings.")
    }
    // Lit at the stored mode, whatever was clicked before: clicking the lit one keeps it.
    CapsuleSegments {
        objectName: "inputModePicker"
        Layout.alignment: Qt.AlignHCenter
        segmentName: "inputMode_"
        options: step.inputSettings.inputModeOptions
        current: step.inputSettings.inputMode
        onPicked: value => step.inputSettings.inputMode = value
    }
    PageCard {
        objectName: "controllersCard"
        Layout.fillWidth: true
        RowLayout {
            Layout.fillWidth: true
            PageText { text: "Connected Controllers"; textStyle: "callout"; font.weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            SecondaryGlassButton {
                objectName: "refreshControllers"
                text: "Refresh"
                horizontalPadding: 10
                verticalPadding: 4
                font.pixelSize: TolvaneTheme.textSize.caption
                onClicked: step.tour.refreshControllers()
            }
        }
        Repeater {
            model: step.monitor.controllers
            Rectangle {
                id: controllerRow
                required property var modelData
                required property int index
                objectName: "controllerRow"
                Layout.fillWidth: true
                implicitHeight: controllerLayout.implicitHeight + 16
                radius: 10
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.04)
                RowLayout {
                    id: controllerLayout
                    x: 8
                    y: 8
                    width: parent.width - 16
                    spacing: 10
                    SymbolIcon { symbol: "gamecontroller.fill"; color: TolvaneTheme.accent }
                    PageText {
                        objectName: "controllerName"
                        text: controllerRow.modelData.name
                        textFormat: Text.PlainText
                        textStyle: "callout"
                        font.weight: Font.Medium
                    }
                    GlassPillBadge {
                        visible: controllerRow.modelData.batteryText.length > 0
                        text: controllerRow.modelData.batteryText
                        symbol: "battery.75"
                        tint: TolvaneTheme.green
                    }
                    Item { Layout.fillWidth: true }
                    PageText {
                        objectName: "playerText"
                        text: "Player " + (controllerRow.index + 1)
                        color: TolvaneTheme.secondary
                    }
                }
            }
        }
        PageText {
            objectName: "noGamepads"
            Layout.fillWidth: true
            visible: step.monitor.count === 0
            text: UserText.platformWording("No gamepads detected right now. Pair a DualSense, Xbox, or Switch Pro controller in System Settings › Bluetooth or plug in via USB-C.")
            textStyle: "caption"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
        }
    }
    PageCard {
        objectName: "padPreferences"
        Layout.fillWidth: true
        spacing: 8
        SwitchRow {
            objectName: "swapABXY"
            Layout.fillWidth: true
            label: "Swap A/B and X/Y (Nintendo layout)"
            infoTitle: "Swap A/B and X/Y"
            infoMessage: "Match Nintendo-style face button layouts inside SteamOS."
            infoIconSize: 11.5
            checked: step.inputSettings.swapABXY
            onToggledTo: value => step.inputSettings.swapABXY = value
        }
        RowLayout {
            Layout.fillWidth: true
            PageText { text: "Stick deadzone" }
            Slider {
                objectName: "deadzoneSlider"
                Layout.fillWidth: true
                from: 0
                to: 30
                stepSize: 1
                value: step.inputSettings.stickDeadzone
                onMoved: step.inputSettings.setStickDeadzoneFromSlider(value)
            }
            PageText {
                objectName: "deadzoneText"
                text: step.inputSettings.stickDeadzone + "%"
                color: TolvaneTheme.secondary
            }
        }
        PageText {
            Layout.fillWidth: true
            text: UserText.platformWording("SteamOS VM preferences apply to the SteamOS engine; in CrossOver mode games read macOS controllers natively.")
            textStyle: "caption2"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
        }
    }
}
