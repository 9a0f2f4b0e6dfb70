import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The keyboard and mouse tab: the keyboard layout and time zone the SteamOS engine follows, and whether games
// hold the pointer. Stored the moment they change.
SettingsForm {
    id: page

    required property var settings

    SettingsSection {
        title: "Keyboard"

        SwitchRow {
            objectName: "followMacKeyboard"
            Layout.fillWidth: true
            label: UserText.platformWording("Use the Mac keyboard layout")
            infoTitle: label
            infoMessage: UserText.platformWording("Windows sees the same layout the Mac uses, so typed text, shortcuts and the function keys land where you expect them.")
            infoIconSize: 11.5
            checked: page.settings.followMacKeyboard
            onToggledTo: value => page.settings.followMacKeyboard = value
        }
        CardDivider {}
        SwitchRow {
            objectName: "followMacTime"
            Layout.fillWidth: true
            label: UserText.platformWording("Use the Mac time zone")
            infoTitle: label
            infoMessage: "Keeps timestamps and launcher dialogs in local time."
            infoIconSize: 11.5
            checked: page.settings.followMacTime
            onToggledTo: value => page.settings.followMacTime = value
        }
    }

    SettingsSection {
        title: "Mouse"
        infoTitle: "Input Engine Scope"
        infoMessage: "These choices are stored for the SteamOS engine. In CrossOver and Wine mode the game keeps its own input settings."

        SwitchRow {
            objectName: "captureMouse"
            Layout.fillWidth: true
            label: "Capture the mouse in games"
            infoTitle: label
            infoMessage: "The pointer is held inside the game window while you play, and released when the game loses focus."
            infoIconSize: 11.5
            checked: page.settings.captureMouse
            onToggledTo: value => page.settings.captureMouse = value
        }
    }
}
