import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The diagnostics page: the header, the self-test, support and recovery, and the log console. Every rule and text
// comes from the page's model (DiagnosticsModel); showing the page reads the launch log and looks for a backup.
Item {
    id: page

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion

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
                Row {
                    spacing: 8
                    PageText {
                        text: "Diagnostics & Recovery"
                        font.pixelSize: 24
                        font.bold: true
                        font.letterSpacing: -0.528
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    InfoPointButton {
                        title: "Diagnostics & Recovery"
                        message: "Run the built-in sandbox self-test, restore backed-up game settings, copy a support bundle, or inspect live session and CrossOver launch logs."
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.08
                SelfTestCard { width: parent.width; model: page.model }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.16
                SupportCard { width: parent.width; model: page.model }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.24
                LogConsoleCard { width: parent.width; model: page.model }
            }
        }
    }
}
