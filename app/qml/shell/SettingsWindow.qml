import QtQuick
import QtQuick.Window
import Tolvane.Design

// The settings window: four tabs of preferences that other parts of the program own (the profile and vault, the
// controller, keyboard and mouse, and display), each stored the moment it changes. It opens on the first tab, and
// its own controller list follows connections while it is shown.
Window {
    id: window

    // The window's model (app/settings): the shared preferences, its own controller monitor and the profile page's
    // lines.
    required property var model

    // The profile page asked for the main window (to show the gamer profile there).
    signal mainWindowWanted()

    title: "Tolvane Studio Settings"
    width: 620
    height: 610
    minimumWidth: 620
    minimumHeight: 610
    maximumWidth: 620
    maximumHeight: 610
    color: TolvaneTheme.windowBackground

    // Each showing starts on the first tab with the controllers connected now.
    function wasShown() {
        model.monitor.refresh()
        content.showFirstTab()
    }

    onVisibleChanged: if (visible) wasShown()
    Component.onCompleted: if (visible) wasShown()

    Binding {
        target: window.model.monitor
        property: "following"
        value: window.visible
    }

    SettingsView {
        id: content
        anchors.fill: parent
        model: window.model
        onMainWindowWanted: window.mainWindowWanted()
    }
}
