import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A control of the full-screen canvas's bar: white title and symbol on a dark capsule, or on the accent for
// the way out.
T.AbstractButton {
    id: control

    property string symbol
    property string help
    property bool accent: false

    implicitWidth: label.implicitWidth + 2 * (accent ? 9.5 : 8.5)
    implicitHeight: label.implicitHeight + 10
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help

    background: GlassShape {
        capsule: true
        fillStops: [TolvaneTheme.stop(0, control.accent ? TolvaneTheme.accent
                                                        : TolvaneTheme.withAlpha(TolvaneTheme.black, 0.72))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, control.accent ? 0.25 : 0.22))]
        strokeWidth: 0.75
    }
    contentItem: Item {
        SymbolLabel {
            id: label
            anchors.centerIn: parent
            symbol: control.symbol
            text: control.text
            color: TolvaneTheme.white
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.height / 2
    }
}
