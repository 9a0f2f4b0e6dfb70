import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The display tab: the refresh rate the SteamOS display is paced at, the display mode fitted to classic games in
// cinema full screen, and the performance overlay of CrossOver launches (the same switch as the rail's and the
// menu's). Stored the moment they change.
SettingsForm {
    id: page

    required property var settings
    required property var fullScreen
    required property var hudSettings

    SettingsSection {
        title: "Display"

        RowLayout {
            Layout.fillWidth: true
            SettingLabel {
                title: "Refresh rate"
                detail: UserText.platformWording("The rate the SteamOS display is paced at. 120 matches a ProMotion MacBook and a 120 Hz monitor.")
            }
            Item { Layout.fillWidth: true }
            ComboBox {
                objectName: "refreshRate"
                Layout.preferredWidth: 120
                Accessible.name: "Refresh rate"
                model: page.settings.refreshRates
                // A stored rate that is not offered selects no row and stays until a row is chosen.
                currentIndex: page.settings.refreshRates.indexOf(page.settings.refreshRate)
                displayText: currentIndex >= 0 ? currentText + " Hz" : ""
                delegate: TextItemDelegate {
                    required property var modelData
                    width: ListView.view.width
                    text: modelData + " Hz"
                }
                onActivated: index => page.settings.refreshRate = page.settings.refreshRates[index]
            }
        }
        CardDivider {}
        SwitchRow {
            objectName: "fitDisplayResolution"
            Layout.fillWidth: true
            label: UserText.platformWording("Fit Retina display mode to classic game windows")
            infoTitle: label
            infoMessage: UserText.platformWording("Matches macOS scaling to classic 1280×960 / 1024×768 games during Cinema Full Screen and always restores Retina resolution on exit.")
            infoIconSize: 11.5
            checked: page.fullScreen.fitDisplayResolutionToGame
            onToggledTo: value => page.fullScreen.fitDisplayResolutionToGame = value
        }
    }

    SettingsSection {
        title: "Performance"
        infoTitle: "Display & Overlay Scope"
        infoMessage: "The performance overlay toggle applies to CrossOver launches (synchronized with the toolbar and menu). Refresh rate is saved for the SteamOS engine."

        SwitchRow {
            objectName: "performanceOverlay"
            Layout.fillWidth: true
            label: UserText.platformWording("Show Apple's performance overlay")
            infoTitle: label
            infoMessage: UserText.platformWording("Shows a compact Metal frame counter in the top-right corner at the next game launch. Frame logging stays on either way.")
            infoIconSize: 11.5
            checked: page.hudSettings.isVisible
            onToggledTo: value => page.hudSettings.isVisible = value
        }
    }
}
