import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A round symbol button of the stage's picture bar: white on dark glass.
T.AbstractButton {
    id: control

    property string symbol
    property string help

    implicitWidth: 24
    implicitHeight: 24
    Accessible.role: Accessible.Button
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help
    hoverEnabled: true

    background: GlassShape {
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.black, 0.62))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.22))]
        strokeWidth: 0.75
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: control.symbol
            size: 10.5
            font.weight: Font.Bold
            color: TolvaneTheme.white
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.height / 2
    }
}
