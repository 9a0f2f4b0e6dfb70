import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A symbol and a text on a filled capsule, white on the game's dark surroundings.
T.AbstractButton {
    id: control

    property string symbol
    property real symbolSize: 9.5
    property real textSize: 10.5
    property real gap: 4
    property color labelColor: "white"
    property color fillColor: Qt.rgba(1, 1, 1, 0.14)
    property real capsulePaddingX: 8
    property real capsulePaddingY: 4
    property string helpText

    implicitWidth: row.implicitWidth + 2 * capsulePaddingX
    implicitHeight: row.implicitHeight + 2 * capsulePaddingY
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    ToolTip.visible: hovered && helpText.length > 0
    ToolTip.text: helpText
    ToolTip.delay: 600

    background: Rectangle {
        radius: height / 2
        color: control.fillColor
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.gap
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: control.symbol
                size: control.symbolSize
                font.bold: true
                color: control.labelColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: Math.round(control.textSize)
                font.weight: Font.DemiBold
                color: control.labelColor
            }
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.height / 2
    }
}
