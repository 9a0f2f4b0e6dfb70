import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// The slim control pill at the top of the game's screen: the game's name, full screen, hide, close and the
// quick menu. It fades while a cinema game runs and comes back under the pointer.
Item {
    id: pill

    property string gameTitle
    property bool isFullScreen: false
    property string shortcut
    readonly property bool isHovered: hover.hovered

    signal toggleFullScreen()
    signal minimizeToFinder()
    signal closeGame()
    signal openQuickMenu()

    implicitWidth: row.implicitWidth + 22
    implicitHeight: 34
    opacity: isHovered ? 0.98 : (isFullScreen ? 0.3 : 0.86)
    Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }

    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.82)
        border.width: 0.85
        border.color: Qt.rgba(1, 1, 1, 0.2)
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: TolvaneTheme.green
        }
        Text {
            objectName: "pillTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 120)
            text: pill.gameTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.92)
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 12
            color: Qt.rgba(1, 1, 1, 0.18)
        }
        OverlayCapsuleButton {
            objectName: "pillFullScreen"
            anchors.verticalCenter: parent.verticalCenter
            symbol: pill.isFullScreen ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right"
            text: pill.isFullScreen ? "Exit FS" : "Full Screen"
            fillColor: pill.isFullScreen ? Qt.rgba(1, 1, 1, 0.16) : TolvaneTheme.accent
            onClicked: pill.toggleFullScreen()
        }
        OverlayCapsuleButton {
            objectName: "pillFinder"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "minus"
            text: UserText.platformWording("Finder")
            gap: 3
            labelColor: Qt.rgba(1, 1, 1, 0.92)
            onClicked: pill.minimizeToFinder()
        }
        T.AbstractButton {
            id: pillCloseButton
            objectName: "pillClose"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 21
            implicitHeight: 21
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "Close Game"
            ToolTip.visible: hovered
            ToolTip.text: "Close Game"
            ToolTip.delay: 600
            background: Rectangle { radius: width / 2; color: Qt.rgba(1, 0.23, 0.19, 0.82) }
            contentItem: SymbolIcon { symbol: "xmark"; size: 9.5; font.bold: true; color: "white" }
            onClicked: pill.closeGame()
            FocusRing {
                shown: pillCloseButton.visualFocus
                controlRadius: pillCloseButton.height / 2
            }
        }
        T.AbstractButton {
            id: menuButton
            objectName: "pillQuickMenu"
            readonly property string helpText: "Open Quick Menu (" + pill.shortcut + ")"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: keys.implicitWidth + 12
            implicitHeight: keys.implicitHeight + 7
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "Open Quick Menu"
            ToolTip.visible: hovered
            ToolTip.text: helpText
            ToolTip.delay: 600
            background: Rectangle { radius: height / 2; color: Qt.rgba(1, 1, 1, 0.12) }
            contentItem: Item {
                Text {
                    id: keys
                    anchors.centerIn: parent
                    text: pill.shortcut
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.bold: true
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
            }
            onClicked: pill.openQuickMenu()
            FocusRing {
                shown: menuButton.visualFocus
                controlRadius: menuButton.height / 2
            }
        }
    }
}
