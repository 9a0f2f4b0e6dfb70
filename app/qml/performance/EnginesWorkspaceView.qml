import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The engines workspace: which Windows engine is usable, the CrossOver bottle with its HUD and graphics switches
// and their read-back, Whisky and the toolkit, the SteamOS virtual machine plan, the PC launchers and the quick
// utilities. Every rule and text comes from the page's model (EnginesWorkspaceModel).
Item {
    id: page

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion
    // Opens an address with the desktop: a web page in the browser, a folder in the file manager.
    property var openExternally: function(address) { return Qt.openUrlExternally(address) }

    StudioScrollView {
        anchors.fill: parent

        ColumnLayout {
            x: 24
            y: 20
            width: parent.width - 48
            spacing: 20

            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                RowLayout {
                    width: parent.width
                    Row {
                        spacing: 8
                        PageText {
                            text: "Engines & Bottles"
                            font.pixelSize: 24
                            font.bold: true
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        InfoPointButton {
                            title: "Windows Engines & Bottles"
                            message: UserText.platformWording("Manage CrossOver, Whisky, Apple's D3DMetal toolkit, and SteamOS VM readiness from one place. Active bottle and Metal HUD settings apply on your next game launch.")
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Item { Layout.fillWidth: true }
                    EngineStatusPill {
                        objectName: "enginePill"
                        label: page.model.enginePill.label
                        symbol: page.model.enginePill.symbol
                        tint: TolvaneTheme.tint(page.model.enginePill.tint)
                    }
                }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.08
                CrossOverCard { width: parent.width; model: page.model }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.16
                WhiskyToolkitCard { width: parent.width; model: page.model; openExternally: page.openExternally }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.24
                SteamOSVMCard { width: parent.width; model: page.model }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.32
                PCLaunchersCard { width: parent.width; model: page.model }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.40
                QuickUtilitiesStrip { width: parent.width; model: page.model; openExternally: page.openExternally }
            }
            Item { implicitHeight: 20 }
        }
    }
}
