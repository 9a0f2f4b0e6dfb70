import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// The black behind a cinema game, with a small control cluster in its top-right corner that stays nearly
// invisible until the pointer reaches it.
Rectangle {
    id: backdrop

    property string gameTitle
    property string shortcut
    readonly property bool hoveringControls: hover.hovered

    signal centerGame()
    signal minimizeToFinder()
    signal exit()

    color: "black"

    Item {
        id: cluster
        objectName: "backdropControls"
        anchors.top: parent.top
        anchors.topMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 16
        implicitWidth: row.implicitWidth + 20
        implicitHeight: row.implicitHeight + 12
        width: implicitWidth
        height: implicitHeight
        opacity: backdrop.hoveringControls ? 0.96 : 0.22

        HoverHandler { id: hover }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 0.75
            border.color: Qt.rgba(1, 1, 1, 0.16)
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Text {
                objectName: "backdropTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: backdrop.gameTitle
                maximumLineCount: 1
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.75)
            }
            T.AbstractButton {
                id: backdropCenterButton
                objectName: "backdropCenter"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: glyph.implicitWidth + 10
                implicitHeight: glyph.implicitHeight + 10
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: "Re-center game window"
                ToolTip.visible: hovered
                ToolTip.text: "Re-center game window"
                ToolTip.delay: 600
                background: Rectangle { radius: width / 2; color: Qt.rgba(1, 1, 1, 0.12) }
                contentItem: SymbolIcon {
                    id: glyph
                    symbol: "viewfinder"
                    size: 11
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
                onClicked: backdrop.centerGame()
                FocusRing {
                    shown: backdropCenterButton.visualFocus
                    controlRadius: 8
                }
            }
            OverlayCapsuleButton {
                objectName: "backdropFinder"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "minus"
                symbolSize: 10
                textSize: 11
                text: UserText.platformWording("Finder")
                capsulePaddingX: 9
                capsulePaddingY: 5
                helpText: UserText.platformWording("Minimize game and switch to Finder") + " (" + backdrop.shortcut + ")"
                onClicked: backdrop.minimizeToFinder()
            }
            OverlayCapsuleButton {
                objectName: "backdropExit"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "arrow.down.right.and.arrow.up.left"
                symbolSize: 10
                textSize: 11
                text: "Exit Full Screen"
                capsulePaddingX: 10
                capsulePaddingY: 5
                fillColor: Qt.rgba(1, 1, 1, 0.18)
                helpText: "Restore desktop and display resolution (" + backdrop.shortcut + ")"
                onClicked: backdrop.exit()
            }
        }
    }
}
