import QtQuick
import QtQuick.Templates as T
import Tolvane.Design

// One action of the quick menu: the whole row is the button.
T.AbstractButton {
    id: row

    property string symbol
    property color tint
    property string title
    property string subtitle

    implicitWidth: 424
    implicitHeight: content.implicitHeight + 18
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: title

    background: Rectangle {
        radius: 12
        color: Qt.rgba(1, 1, 1, row.hovered ? 0.12 : 0.08)
        border.width: 0.75
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }
    contentItem: Item {
        Row {
            id: content
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                radius: 9
                color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.18)
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: row.symbol
                    size: 14
                    color: row.tint
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - 12 - 12 - chevron.width
                spacing: 2
                Text {
                    width: parent.width
                    text: row.title
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: "white"
                }
                Text {
                    width: parent.width
                    text: row.subtitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    color: Qt.rgba(1, 1, 1, 0.68)
                }
            }
            SymbolIcon {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                symbol: "chevron.right"
                size: TolvaneTheme.textSize.caption2
                font.bold: true
                color: Qt.rgba(1, 1, 1, 0.45)
            }
        }
    }

    FocusRing {
        shown: row.visualFocus
        controlRadius: 12
    }
}
