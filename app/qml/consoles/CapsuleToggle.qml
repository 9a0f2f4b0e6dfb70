import QtQuick
import QtQuick.Templates as T
import Tolvane.Design

// A plain capsule button of the header: a filled capsule while `selected`, a symbol and a text. While `animated`,
// a change of selection eases its fill and colours over 0.15 s.
T.AbstractButton {
    id: control

    property bool selected: false
    property string symbol
    property color fill: TolvaneTheme.clear
    property color stroke: TolvaneTheme.clear
    property real horizontalInset: 11
    property real verticalInset: 6.5
    property bool animated: false
    property color labelColor: selected ? TolvaneTheme.primary : TolvaneTheme.secondary

    Behavior on fill {
        enabled: control.animated
        ToggleEase {}
    }
    Behavior on labelColor {
        enabled: control.animated
        ToggleEase {}
    }

    implicitWidth: label.implicitWidth + 2 * horizontalInset
    implicitHeight: label.implicitHeight + 2 * verticalInset
    // No hover look.
    hoverEnabled: false
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: GlassShape {
        capsule: true
        fillStops: [TolvaneTheme.stop(0, control.fill)]
        strokeStops: [TolvaneTheme.stop(0, control.stroke)]
        strokeWidth: 0.75
    }
    contentItem: Item {
        SymbolLabel {
            id: label
            anchors.centerIn: parent
            symbol: control.symbol
            text: control.text
            textSize: 12
            symbolSize: 11
            weight: control.selected ? Font.DemiBold : Font.Medium
            color: control.labelColor
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.height / 2
    }
}
