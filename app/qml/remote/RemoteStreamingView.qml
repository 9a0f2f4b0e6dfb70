import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The remote page: the title row, then the pairing card and the streaming card, side by side while two columns
// of 420 points fit, else one above the other. Showing the page refreshes the streaming host's status.
Item {
    id: page

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion

    Component.onCompleted: page.model.streaming.refresh()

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
                        text: "iPhone & Streaming"
                        font.pixelSize: 24
                        font.bold: true
                        font.letterSpacing: -0.528
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    InfoPointButton {
                        title: "Remote Control & Game Streaming"
                        message: "Pair your iPhone or iPad over local Bonjour for remote game launching and benchmarks, and stream live gameplay via Sunshine and Moonlight."
                        iconSize: 12.5
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            GridLayout {
                id: cards
                objectName: "remoteCards"
                Layout.fillWidth: true
                Layout.bottomMargin: 20
                columns: width >= 2 * 420 + 14 ? 2 : 1
                columnSpacing: 14
                rowSpacing: 14
                // Each card takes its column's width, so its natural width is the column's least: one taken
                // from the card (which follows its last width) keeps the grid from ever laying out two columns.
                TLEntrance {
                    implicitWidth: 420
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 420
                    reduceMotion: page.reduceMotion
                    delay: 0.08
                    PairingCard {
                        objectName: "pairingCard"
                        width: parent.width
                        model: page.model
                        reduceMotion: page.reduceMotion
                    }
                }
                TLEntrance {
                    implicitWidth: 420
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 420
                    reduceMotion: page.reduceMotion
                    delay: 0.16
                    StreamingCard {
                        objectName: "streamingCard"
                        width: parent.width
                        model: page.model
                        reduceMotion: page.reduceMotion
                    }
                }
            }
        }
    }
}
