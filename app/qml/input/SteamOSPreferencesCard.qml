import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The preferences stored for the SteamOS engine, written the moment they change. Without the engine installed
// they are saved for later, and the card is dimmed. The pad type, DualSense and extra-player rows follow the
// virtual controller: off, they rest at half opacity and cannot be changed.
ColumnLayout {
    id: card

    required property var settings
    property bool installed: false
    readonly property bool padRowsEnabled: card.settings.virtualPad

    spacing: 14

    EngineCardHeader {
        objectName: "steamOSHeader"
        opacity: card.installed ? 1 : 0.78
        symbol: "desktopcomputer"
        tint: TolvaneTheme.teal
        title: "SteamOS Engine Preferences"
        subtitle: "Stored for Tolvane's own SteamOS micro-VM only; CrossOver and Wine games never use them."
        EngineStatusPill {
            objectName: "steamOSPill"
            label: card.installed ? "SteamOS VM Installed" : "VM Not Installed (Saved for Later)"
            symbol: card.installed ? "checkmark.circle.fill" : "clock"
            tint: card.installed ? TolvaneTheme.green : TolvaneTheme.secondary
        }
    }
    CardDivider {}
    ColumnLayout {
        objectName: "steamOSOptions"
        Layout.fillWidth: true
        opacity: card.installed ? 1 : 0.85
        spacing: 10

        SwitchRow {
            objectName: "virtualPadRow"
            Layout.fillWidth: true
            label: "Virtual Controller"
            infoTitle: "Virtual Controller"
            infoMessage: UserText.platformWording("Expose a virtual gamepad inside SteamOS while a Mac controller is connected.")
            infoIconSize: 11.5
            checked: card.settings.virtualPad
            onToggledTo: value => card.settings.virtualPad = value
        }
        CardDivider { opacity: 0.25 / 0.35 }
        RowLayout {
            objectName: "padTypeRow"
            Layout.fillWidth: true
            enabled: card.padRowsEnabled
            opacity: enabled ? 1 : 0.5
            spacing: 10
            Row {
                spacing: 6
                PageText { text: "Appears in SteamOS As"; textStyle: "callout"; font.weight: Font.Medium }
                InfoPointButton {
                    objectName: "padTypeInfo"
                    title: "Appears in SteamOS As"
                    message: card.settings.padTypeDescription
                    iconSize: 11.5
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 10 }
            ComboBox {
                objectName: "padTypePicker"
                Layout.preferredWidth: 190
                Accessible.name: "Pad Type"
                model: card.settings.padTypeOptions
                textRole: "label"
                valueRole: "value"
                currentIndex: card.settings.padTypeOptions.findIndex(option => option.value === card.settings.padType)
                onActivated: card.settings.padType = currentValue
            }
        }
        CardDivider { opacity: 0.25 / 0.35 }
        SwitchRow {
            objectName: "dualSenseRow"
            Layout.fillWidth: true
            enabled: card.padRowsEnabled
            opacity: enabled ? 1 : 0.5
            label: "DualSense Passthrough"
            infoTitle: "DualSense Passthrough"
            infoMessage: "Pass touchpad, gyro motion, lightbar, rumble, and adaptive triggers directly to SteamOS."
            infoIconSize: 11.5
            checked: card.settings.dualSensePassthrough
            onToggledTo: value => card.settings.dualSensePassthrough = value
        }
        CardDivider { opacity: 0.25 / 0.35 }
        SwitchRow {
            objectName: "additionalPadsRow"
            Layout.fillWidth: true
            enabled: card.padRowsEnabled
            opacity: enabled ? 1 : 0.5
            label: "Additional Controllers (Players 2–4)"
            infoTitle: "Additional Controllers (Players 2–4)"
            infoMessage: "Give extra connected controllers their own virtual gamepads for local co-op."
            infoIconSize: 11.5
            checked: card.settings.additionalPads
            onToggledTo: value => card.settings.additionalPads = value
        }
        CardDivider { opacity: 0.25 / 0.35 }
        SwitchRow {
            objectName: "swapRow"
            Layout.fillWidth: true
            label: "Swap A/B and X/Y"
            infoTitle: "Swap A/B and X/Y"
            infoMessage: "Match Nintendo-style face button layouts inside SteamOS."
            infoIconSize: 11.5
            checked: card.settings.swapABXY
            onToggledTo: value => card.settings.swapABXY = value
        }
        CardDivider { opacity: 0.25 / 0.35 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Row {
                    spacing: 6
                    PageText { text: "Stick Deadzone"; textStyle: "callout"; font.weight: Font.Medium }
                    InfoPointButton {
                        title: "Stick Deadzone"
                        message: "Filters minor analog stick drift inside SteamOS (0% to 30%)."
                        iconSize: 11.5
                    }
                }
                Item { Layout.fillWidth: true }
                PageText {
                    objectName: "deadzoneValue"
                    text: card.settings.stickDeadzone + "%"
                    textStyle: "callout"
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.secondary
                }
            }
            Slider {
                objectName: "deadzoneSlider"
                Layout.fillWidth: true
                from: 0
                to: 30
                stepSize: 1
                value: card.settings.stickDeadzone
                onMoved: card.settings.setStickDeadzoneFromSlider(value)
            }
        }
        CardDivider { opacity: 0.25 / 0.35 }
        SwitchRow {
            objectName: "keyboardRow"
            Layout.fillWidth: true
            label: UserText.platformWording("Follow Mac Keyboard Layout")
            infoTitle: UserText.platformWording("Follow Mac Keyboard Layout")
            infoMessage: UserText.platformWording("Keep Windows & SteamOS key maps aligned with your active macOS keyboard layout.")
            infoIconSize: 11.5
            checked: card.settings.followMacKeyboard
            onToggledTo: value => card.settings.followMacKeyboard = value
        }
        CardDivider { opacity: 0.25 / 0.35 }
        SwitchRow {
            objectName: "mouseRow"
            Layout.fillWidth: true
            label: "Capture Mouse in Games"
            infoTitle: "Capture Mouse in Games"
            infoMessage: "Keep the pointer locked inside the guest game window while focused."
            infoIconSize: 11.5
            checked: card.settings.captureMouse
            onToggledTo: value => card.settings.captureMouse = value
        }
        CardDivider { opacity: 0.25 / 0.35 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Row {
                spacing: 6
                PageText { text: "SteamOS Display Refresh Rate"; textStyle: "callout"; font.weight: Font.Medium }
                InfoPointButton {
                    title: "SteamOS Display Refresh Rate"
                    message: "Target frame pacing for the SteamOS display (120 Hz matches ProMotion MacBooks)."
                    iconSize: 11.5
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 10 }
            ComboBox {
                objectName: "refreshRatePicker"
                Layout.preferredWidth: 120
                Accessible.name: "Refresh Rate"
                model: card.settings.refreshRates
                // A stored rate that is not offered matches none.
                currentIndex: card.settings.refreshRates.indexOf(card.settings.refreshRate)
                displayText: currentIndex >= 0 ? currentText + " Hz" : ""
                delegate: TextItemDelegate {
                    required property var modelData
                    width: ListView.view.width
                    text: modelData + " Hz"
                }
                onActivated: index => card.settings.refreshRate = card.settings.refreshRates[index]
            }
        }
    }
}
