import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The input page: the controllers connected now, the preferred input, how CrossOver and Wine games get their
// input, and the preferences stored for the SteamOS engine. Showing the page reads the controllers again; while it
// exists, connections and disconnections show by themselves.
Item {
    id: page

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property var monitor: page.model.controllers
    readonly property var settings: page.model.settings

    Component.onCompleted: page.model.pageShown()

    StudioScrollView {
        anchors.fill: parent

        ColumnLayout {
            x: 16
            y: 10
            width: parent.width - 32
            spacing: 20

            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                RowLayout {
                    width: parent.width
                    spacing: 10
                    Row {
                        spacing: 8
                        PageText {
                            text: "Controllers & Input"
                            font.pixelSize: 24
                            font.bold: true
                            font.letterSpacing: -0.528
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        InfoPointButton {
                            title: "Controllers & Input Engines"
                            message: UserText.platformWording("Inspect live macOS GameController devices and configure how input passes through CrossOver/Wine versus the optional SteamOS micro-VM.")
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Item { Layout.fillWidth: true }
                    EngineStatusPill {
                        objectName: "controllersPill"
                        label: page.monitor.connectedText
                        symbol: "gamecontroller.fill"
                        tint: page.monitor.count > 0 ? TolvaneTheme.green : TolvaneTheme.secondary
                    }
                }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.08
                ConnectedControllersCard { width: parent.width; monitor: page.monitor }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.16
                PageCard {
                    width: parent.width
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Row {
                            spacing: 6
                            PageText { text: "Preferred Input"; textStyle: "headline" }
                            InfoPointButton {
                                title: "Preferred Input Mode"
                                message: "Choose how you prefer to play so Tolvane keeps virtual controller defaults aligned across engines."
                                iconSize: 11.5
                            }
                        }
                        Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
                        CapsuleSegments {
                            objectName: "inputModeSwitch"
                            segmentName: "inputMode."
                            options: page.settings.inputModeOptions
                            current: page.settings.inputMode
                            reduceMotion: page.reduceMotion
                            onPicked: value => page.settings.inputMode = value
                        }
                    }
                }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.24
                PageCard {
                    width: parent.width
                    EngineCardHeader {
                        symbol: "shippingbox.fill"
                        title: "CrossOver / Wine Mode"
                        subtitle: UserText.platformWording("Direct macOS GameController & HID passthrough — in-game bindings apply immediately.")
                        titleAccessories: InfoPointButton {
                            title: "Direct Controller Passthrough"
                            message: UserText.platformWording("In CrossOver and Wine mode, macOS hands connected controllers, keyboards, and mice directly to the Windows game. In-game bindings, deadzones, and Steam Input settings apply immediately — Tolvane does not intercept or rewrite your controller mapping.")
                        }
                        EngineStatusPill {
                            objectName: "crossOverPill"
                            label: page.model.steamInBottle ? "Active Engine" : "Direct Passthrough"
                            symbol: "checkmark.circle.fill"
                            tint: page.model.steamInBottle ? TolvaneTheme.green : TolvaneTheme.accent
                        }
                    }
                }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.32
                PageCard {
                    width: parent.width
                    SteamOSPreferencesCard {
                        Layout.fillWidth: true
                        settings: page.settings
                        installed: page.model.steamOSVMInstalled
                    }
                }
            }
        }
    }
}
