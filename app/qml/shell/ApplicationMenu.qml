import QtQuick
import QtQuick.Controls.Basic

// The application's own menu: about, settings and quit.
Menu {
    id: menu

    required property QtObject store

    signal settingsRequested()

    title: "Tolvane Studio"

    Action {
        objectName: "about"
        text: "About Tolvane Studio & Copyright…"
        onTriggered: menu.store.showLegal = true
    }
    MenuSeparator {}
    Action {
        objectName: "settings"
        text: "Settings…"
        shortcut: "Ctrl+,"
        onTriggered: menu.settingsRequested()
    }
    MenuSeparator {}
    Action {
        objectName: "quit"
        text: "Quit Tolvane Studio"
        shortcut: StandardKey.Quit
        onTriggered: Qt.quit()
    }
}
