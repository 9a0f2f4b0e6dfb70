pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic

// The application's own menu: about, settings and quit. The about item is there only when the window has the
// legal sheet to show, the settings item only when it has the settings window's model.
StudioMenu {
    id: menu

    required property var store
    property bool legalAvailable: false
    property bool settingsAvailable: false

    signal settingsRequested()

    title: "Tolvane Studio"

    StudioMenuItem {
        visible: menu.legalAvailable
        height: visible ? implicitHeight : 0
        action: Action {
            objectName: "about"
            text: "About Tolvane Studio & Copyright…"
            enabled: menu.legalAvailable
            onTriggered: menu.store.showLegal = true
        }
    }
    MenuSeparator {
        visible: menu.legalAvailable
        height: visible ? implicitHeight : 0
    }
    StudioMenuItem {
        visible: menu.settingsAvailable
        height: visible ? implicitHeight : 0
        action: Action {
            objectName: "settings"
            text: "Settings…"
            shortcut: "Ctrl+,"
            enabled: menu.settingsAvailable
            onTriggered: menu.settingsRequested()
        }
    }
    MenuSeparator {
        visible: menu.settingsAvailable
        height: visible ? implicitHeight : 0
    }
    StudioMenuItem {
        action: Action {
            objectName: "quit"
            text: "Quit Tolvane Studio"
            shortcut: StandardKey.Quit // qmllint disable unqualified
            onTriggered: Qt.quit()
        }
    }
}
