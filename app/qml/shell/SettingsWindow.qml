import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Tolvane.Design

// The settings window: four tabs of preferences that other parts of the program own (the profile and vault, the
// controller, keyboard and mouse, and display), each stored the moment it changes. It opens on the first tab, and
// its own controller list follows connections while it is shown.
Window {
    id: window

    // The window's model (app/settings): the store, its own controller monitor and the profile page's lines.
    required property var model
    readonly property var store: model.store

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
        tabs.setCurrentIndex(0)
    }

    onVisibleChanged: if (visible) wasShown()
    Component.onCompleted: if (visible) wasShown()

    Binding {
        target: window.model.monitor
        property: "following"
        value: window.visible
    }

    StudioCanvasBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            objectName: "settingsTabs"
            Layout.fillWidth: true
            Repeater {
                model: [{ title: "Profile & Vault", symbol: "trophy" },
                        { title: "Controller", symbol: "gamecontroller" },
                        { title: "Keyboard & Mouse", symbol: "keyboard" },
                        { title: "Display", symbol: "display" }]
                TabButton {
                    id: tab
                    required property var modelData
                    text: modelData.title
                    contentItem: SymbolLabel {
                        symbol: tab.modelData.symbol
                        text: tab.modelData.title
                        textSize: TolvaneTheme.textSize.callout
                    }
                }
            }
        }
        StackLayout {
            objectName: "settingsPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex
            ProfileVaultSettingsPage {
                objectName: "profileVaultPage"
                store: window.store
                profile: window.model.profile
                onMainWindowWanted: window.mainWindowWanted()
            }
            ControllerSettingsPage {
                objectName: "controllerPage"
                settings: window.store.inputSettings
                monitor: window.model.monitor
            }
            KeyboardMouseSettingsPage {
                objectName: "keyboardMousePage"
                settings: window.store.inputSettings
            }
            DisplaySettingsPage {
                objectName: "displayPage"
                settings: window.store.inputSettings
                fullScreen: window.store.fullScreen
                hudSettings: window.store.hudSettings
            }
        }
    }
}
