pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic

// The application's own menu: about, settings and quit. The about item is there only when the window has the
// legal sheet to show.
StudioMenu {
    id: menu

    required property var store
    property bool legalAvailable: false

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
        action: Action {
            objectName: "settings"
            text: "Settings…"
            shortcut: "Ctrl+,"
            onTriggered: menu.settingsRequested()
        }
    }
    MenuSeparator {}
    StudioMenuItem {
        action: Action {
            objectName: "quit"
            text: "Quit Tolvane Studio"
            shortcut: StandardKey.Quit // qmllint disable unqualified
            onTriggered: Qt.quit()
        }
    }
}
