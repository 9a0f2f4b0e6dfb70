import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// The quick game actions over the running game: full screen, hide, back to the application, close.
Item {
    id: menu

    property string gameTitle
    property bool hasRunningGame: false
    property bool isFullScreen: false
    property string shortcut

    signal toggleFullScreen()
    signal minimizeToFinder()
    signal openTolvane()
    signal closeGame()
    signal cancel()

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 36
    focus: true
    Keys.onEscapePressed: cancel()

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(0.09, 0.10, 0.13, 0.96)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 18
        spacing: 14

        Item {
            width: parent.width
            height: 34
            Rectangle {
                id: badge
                width: 34
                height: 34
                radius: 10
                color: Qt.rgba(TolvaneTheme.accent.r, TolvaneTheme.accent.g, TolvaneTheme.accent.b, 0.18)
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "gamecontroller.fill"
                    size: 16
                    color: TolvaneTheme.accent
                }
            }
            Column {
                anchors.left: badge.right
                anchors.leftMargin: 10
                anchors.right: closeButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "menuTitle"
                    width: parent.width
                    text: menu.gameTitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.headline
                    font.weight: Font.DemiBold
                    color: "white"
                }
                Text {
                    objectName: "menuSubtitle"
                    text: "Tolvane Quick Game Controls · " + menu.shortcut
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    color: Qt.rgba(1, 1, 1, 0.68)
                }
            }
            T.AbstractButton {
                id: closeButton
                objectName: "menuClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 26
                implicitHeight: 26
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: "Close Quick Menu"
                ToolTip.visible: hovered
                ToolTip.text: "Close Quick Menu"
                ToolTip.delay: 600
                background: Rectangle { radius: width / 2; color: Qt.rgba(1, 1, 1, 0.12) }
                contentItem: SymbolIcon {
                    symbol: "xmark"
                    size: TolvaneTheme.textSize.caption
                    font.bold: true
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
                onClicked: menu.cancel()
                FocusRing {
                    shown: closeButton.visualFocus
                    controlRadius: closeButton.height / 2
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.14)
        }

        Column {
            width: parent.width
            spacing: 8
            QuickActionRow {
                objectName: "rowFullScreen"
                width: parent.width
                symbol: menu.isFullScreen ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right"
                tint: TolvaneTheme.accent
                title: menu.isFullScreen ? "Exit Cinema Full Screen" : "Enter Full Screen"
                subtitle: menu.isFullScreen ? UserText.platformWording("Restore native Retina display and window controls")
                                            : "Fill screen edge-to-edge with matte-black cinema backdrop"
                onClicked: menu.toggleFullScreen()
            }
            QuickActionRow {
                objectName: "rowFinder"
                width: parent.width
                symbol: "macwindow.badge.plus"
                tint: TolvaneTheme.cyan
                title: UserText.platformWording("Minimize to Finder")
                subtitle: UserText.platformWording("Hide the game cleanly, restore Retina resolution & open Finder")
                onClicked: menu.minimizeToFinder()
            }
            QuickActionRow {
                objectName: "rowTolvane"
                width: parent.width
                symbol: "square.grid.2x2.fill"
                tint: TolvaneTheme.indigo
                title: "Switch to Tolvane Studio"
                subtitle: "Bring your Tolvane library, profile, and settings forward"
                onClicked: menu.openTolvane()
            }
            QuickActionRow {
                objectName: "rowClose"
                width: parent.width
                symbol: "xmark.circle.fill"
                tint: TolvaneTheme.red
                title: menu.hasRunningGame ? "Close " + menu.gameTitle : "Stop Active Game"
                subtitle: UserText.platformWording("Quit the game process cleanly and restore your Mac screen")
                onClicked: menu.closeGame()
            }
        }

        Text {
            objectName: "menuFooter"
            text: "Press Esc or " + menu.shortcut + " again to resume playing"
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption2
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }
}
