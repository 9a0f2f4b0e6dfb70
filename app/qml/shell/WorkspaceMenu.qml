pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic

// The workspace sections by shortcut. The order is the menu's own, not the order of the sections: Ctrl+9 and
// Ctrl+0 lead to the consoles and web games pages. No item is ever disabled.
StudioMenu {
    id: menu

    required property var store
    property bool isTolvaneFullScreen: false

    signal fullScreenToggleRequested()

    title: "Workspace"

    component SectionAction: Action {
        required property string section
        objectName: "section." + section
        onTriggered: menu.store.selectedSection = section
    }

    StudioMenuItem { action: SectionAction { text: "Command Center"; shortcut: "Ctrl+1"; section: "home" } }
    StudioMenuItem { action: SectionAction { text: "Game Library"; shortcut: "Ctrl+2"; section: "library" } }
    StudioMenuItem { action: SectionAction { text: "Benchmark Lab"; shortcut: "Ctrl+3"; section: "benchmark" } }
    StudioMenuItem { action: SectionAction { text: "Engines & Bottles"; shortcut: "Ctrl+4"; section: "engines" } }
    StudioMenuItem { action: SectionAction { text: "Performance"; shortcut: "Ctrl+5"; section: "telemetry" } }
    StudioMenuItem { action: SectionAction { text: "iPhone & Streaming"; shortcut: "Ctrl+6"; section: "remote" } }
    StudioMenuItem { action: SectionAction { text: "Controllers"; shortcut: "Ctrl+7"; section: "input" } }
    StudioMenuItem { action: SectionAction { text: "Diagnostics"; shortcut: "Ctrl+8"; section: "diagnostics" } }
    StudioMenuItem { action: SectionAction { text: "Zovavov"; shortcut: "Ctrl+9"; section: "consoles" } }
    StudioMenuItem { action: SectionAction { text: "Instant Web Games"; shortcut: "Ctrl+0"; section: "webGames" } }
    MenuSeparator {}
    StudioMenuItem {
        action: Action {
            objectName: "search"
            text: "Search Games…"
            shortcut: "Ctrl+F"
            onTriggered: menu.store.focusSearchTrigger = menu.store.focusSearchTrigger + 1
        }
    }
    StudioMenuItem {
        action: Action {
            objectName: "nativeFullScreen"
            text: menu.isTolvaneFullScreen ? "Exit Tolvane Full Screen" : "Full Screen Tolvane Window"
            shortcut: "Meta+Ctrl+F"
            onTriggered: menu.fullScreenToggleRequested()
        }
    }
}
