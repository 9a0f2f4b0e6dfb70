import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The controller tab: the virtual controller the SteamOS engine is given (the pad type, DualSense and extra-player
// rows follow the virtual controller), the button swap and the stick deadzone; then the controllers connected now.
SettingsForm {
    id: page

    required property var settings
    required property var monitor

    SettingsSection {
        title: "Gamepad"
        infoTitle: "SteamOS vs CrossOver Input"
        infoMessage: UserText.platformWording("These preferences apply to Tolvane's SteamOS engine. In CrossOver mode the game receives the controller directly from macOS, so its own controls settings decide the mapping.")

        SwitchRow {
            objectName: "virtualPad"
            Layout.fillWidth: true
            label: "Virtual controller"
            infoTitle: label
            infoMessage: "SteamOS gets a gamepad while a controller is connected."
            infoIconSize: 11.5
            checked: page.settings.virtualPad
            onToggledTo: value => page.settings.virtualPad = value
        }
        CardDivider {}
        RowLayout {
            objectName: "padTypeRow"
            Layout.fillWidth: true
            enabled: page.settings.virtualPad
            opacity: TolvaneTheme.enabledOpacity(enabled)
            SettingLabel {
                objectName: "padTypeLabel"
                title: "Appears in SteamOS as"
                detail: page.settings.padTypeDescription
            }
            Item { Layout.fillWidth: true }
            ComboBox {
                objectName: "padType"
                Layout.preferredWidth: 190
                Accessible.name: "Appears in SteamOS as"
                model: page.settings.padTypeOptions
                textRole: "label"
                valueRole: "value"
                currentIndex: page.settings.padTypeOptions.findIndex(option => option.value === page.settings.padType)
                onActivated: page.settings.padType = currentValue
            }
        }
        CardDivider {}
        SwitchRow {
            objectName: "dualSensePassthrough"
            Layout.fillWidth: true
            enabled: page.settings.virtualPad
            label: "Pass a DualSense through"
            infoTitle: label
            infoMessage: "When a DualSense appears as a DualSense, SteamOS gets the controller itself: touchpad, motion, lightbar, rumble and adaptive triggers."
            infoIconSize: 11.5
            checked: page.settings.dualSensePassthrough
            onToggledTo: value => page.settings.dualSensePassthrough = value
        }
        CardDivider {}
        SwitchRow {
            objectName: "additionalPads"
            Layout.fillWidth: true
            enabled: page.settings.virtualPad
            label: "Additional controllers"
            infoTitle: label
            infoMessage: "Further controllers become players 2 to 4 in SteamOS, each with a gamepad of its own, for local co-op."
            infoIconSize: 11.5
            checked: page.settings.additionalPads
            onToggledTo: value => page.settings.additionalPads = value
        }
        CardDivider {}
        SwitchRow {
            objectName: "swapABXY"
            Layout.fillWidth: true
            label: "Swap A/B and X/Y"
            infoTitle: label
            infoMessage: "For Nintendo-style button layouts."
            infoIconSize: 11.5
            checked: page.settings.swapABXY
            onToggledTo: value => page.settings.swapABXY = value
        }
        CardDivider {}
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                PageText { text: "Stick deadzone" }
                Item { Layout.fillWidth: true }
                PageText {
                    objectName: "deadzoneValue"
                    text: page.settings.stickDeadzone + " %"
                    color: TolvaneTheme.secondary
                }
            }
            Slider {
                objectName: "deadzone"
                Layout.fillWidth: true
                from: 0
                to: 30
                stepSize: 1
                value: page.settings.stickDeadzone
                onMoved: page.settings.setStickDeadzoneFromSlider(value)
            }
        }
    }

    SettingsSection {
        title: "Connected"

        Repeater {
            model: page.monitor.controllers
            RowLayout {
                id: controllerRow
                required property var modelData
                objectName: "controllerRow"
                Layout.fillWidth: true
                spacing: 8
                SymbolIcon {
                    symbol: "gamecontroller.fill"
                    size: TolvaneTheme.textSize.title3
                    color: TolvaneTheme.accent
                }
                Column {
                    spacing: 2
                    PageText {
                        objectName: "controllerName"
                        text: controllerRow.modelData.name
                        textFormat: Text.PlainText
                    }
                    PageText {
                        objectName: "controllerBattery"
                        visible: controllerRow.modelData.batteryText.length > 0
                        text: "Battery " + controllerRow.modelData.batteryText
                        textStyle: "caption"
                        color: TolvaneTheme.secondary
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }
        PageText {
            objectName: "noController"
            visible: page.monitor.count === 0
            Layout.fillWidth: true
            text: UserText.platformWording("No controller connected. Pair one in System Settings › Bluetooth or plug it in with a cable.")
            color: TolvaneTheme.secondary
            wrapMode: Text.Wrap
        }
        SecondaryGlassButton {
            objectName: "refreshControllers"
            text: "Refresh"
            onClicked: page.monitor.refresh()
        }
    }
}
