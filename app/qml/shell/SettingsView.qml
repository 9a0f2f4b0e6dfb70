pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The settings window's content: four tabs of preferences that other parts of the program own (the profile and
// vault, the controller, keyboard and mouse, and display), each stored the moment it changes. It starts on the
// first tab; the window shows it, and so does the studio screenshot of the settings.
Item {
    id: view

    // The settings' model (app/settings): the shared preferences, its own controller monitor and the profile
    // page's lines.
    required property var model

    // The profile page asked for the main window (to show the gamer profile there).
    signal mainWindowWanted()

    function showFirstTab() { tabs.setCurrentIndex(0) }

    implicitWidth: 620
    implicitHeight: 610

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
            // The bar and its tabs in the design's colours, so they follow the scheme the studio shows (which a
            // screenshot forces) instead of the desktop's palette: the chosen tab and the bar in the window's
            // colour, the others a shade towards the text colour.
            palette.window: TolvaneTheme.windowBackground
            palette.dark: Qt.tint(TolvaneTheme.windowBackground, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06))
            palette.mid: Qt.tint(TolvaneTheme.windowBackground, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.2))
            Repeater {
                model: [{ title: "Profile & Vault", symbol: "trophy" },
                        { title: "Controller", symbol: "gamecontroller" },
                        { title: "Keyboard & Mouse", symbol: "keyboard" },
                        { title: "Display", symbol: "display" }]
                TabButton {
                    id: tab
                    required property var modelData
                    objectName: "tab." + modelData.title
                    text: modelData.title
                    contentItem: SymbolLabel {
                        symbol: tab.modelData.symbol
                        text: tab.modelData.title
                        textSize: TolvaneTheme.textSize.callout
                        color: tab.checked ? TolvaneTheme.primary : TolvaneTheme.secondary
                    }
                }
            }
        }
        StackLayout {
            objectName: "settingsPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex
            // A store without a profile manager has no profile to edit: the tab stays empty rather than showing
            // controls bound to nothing.
            Item {
                id: profileTab
                Repeater {
                    model: view.model.profile !== null ? [view.model.profile] : []
                    ProfileVaultSettingsPage {
                        required property var modelData
                        objectName: "profileVaultPage"
                        width: profileTab.width
                        height: profileTab.height
                        profile: modelData
                        fullScreen: view.model.fullScreen
                        onMainWindowWanted: view.mainWindowWanted()
                    }
                }
            }
            ControllerSettingsPage {
                objectName: "controllerPage"
                settings: view.model.inputSettings
                monitor: view.model.monitor
            }
            KeyboardMouseSettingsPage {
                objectName: "keyboardMousePage"
                settings: view.model.inputSettings
            }
            DisplaySettingsPage {
                objectName: "displayPage"
                settings: view.model.inputSettings
                fullScreen: view.model.fullScreen
                hudSettings: view.model.hudSettings
            }
        }
    }
}
