import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A small capsule button inside the header's running-game pill: a symbol or a text on a filled capsule.
T.AbstractButton {
    id: control

    property string symbol
    property color labelColor: TolvaneTheme.primary
    property color fillColor: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
    property string helpText
    property real horizontalInset: 7
    property real verticalInset: 3.5

    implicitWidth: label.implicitWidth + 2 * horizontalInset
    implicitHeight: label.implicitHeight + 2 * verticalInset
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: helpText.length > 0 ? helpText : text
    ToolTip.visible: hovered && helpText.length > 0
    ToolTip.text: helpText
    ToolTip.delay: 600

    background: GlassShape {
        capsule: true
        fillStops: [TolvaneTheme.stop(0, control.fillColor)]
    }
    contentItem: Item {
        Item {
            id: label
            anchors.centerIn: parent
            implicitWidth: control.symbol.length > 0 ? glyph.implicitWidth : caption.implicitWidth
            implicitHeight: control.symbol.length > 0 ? glyph.implicitHeight : caption.implicitHeight
            SymbolIcon {
                id: glyph
                visible: control.symbol.length > 0
                anchors.centerIn: parent
                symbol: control.symbol
                size: 10
                font.weight: Font.Bold
                color: control.labelColor
            }
            Text {
                id: caption
                visible: control.symbol.length === 0
                anchors.centerIn: parent
                text: control.text
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                font.weight: Font.Bold
                color: control.labelColor
            }
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.height / 2
    }
}
