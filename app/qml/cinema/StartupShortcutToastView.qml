import QtQuick
import Tolvane.Design

// A short hint after a game starts: its name and the shortcut of the quick menu. No controls.
Item {
    id: toast

    property string gameTitle
    property string shortcut
    // The key cap spells the combination out with blanks around the plus signs.
    readonly property string keyCapText: shortcut.split("+").join(" + ")

    implicitWidth: 470
    implicitHeight: 54

    Rectangle {
        anchors.fill: parent
        radius: 15
        color: Qt.rgba(0.08, 0.09, 0.12, 0.94)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            radius: 15
            color: Qt.rgba(TolvaneTheme.cyan.r, TolvaneTheme.cyan.g, TolvaneTheme.cyan.b, 0.16)
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "sparkles.tv.fill"
                size: 16
                color: TolvaneTheme.cyan
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 42
            spacing: 2
            Text {
                objectName: "toastTitle"
                width: parent.width
                text: toast.gameTitle
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 12
                font.bold: true
                color: "white"
            }
            Row {
                spacing: 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Press"
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: keyCap.implicitWidth + 12
                    height: keyCap.implicitHeight + 4
                    radius: 5
                    color: Qt.rgba(1, 1, 1, 0.18)
                    Text {
                        id: keyCap
                        objectName: "toastKeyCap"
                        anchors.centerIn: parent
                        text: toast.keyCapText
                        font.family: "monospace"
                        font.pixelSize: 11
                        font.bold: true
                        color: "white"
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: UserText.platformWording("anytime for Full Screen, Finder, or Close")
                    maximumLineCount: 1
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
            }
        }
    }
}
