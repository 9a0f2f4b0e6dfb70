import QtQuick
import QtQuick.Templates as T
import Tolvane.Design

// One of the stage's four session controls: a small capsule of a symbol and a title, dimmed while disabled.
T.AbstractButton {
    id: control

    property string symbol

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 12
    // No hover look.
    hoverEnabled: false
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: GlassShape {
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, control.enabled ? 0.08 : 0.03))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1))]
        strokeWidth: 0.75
    }
    contentItem: Item {
        SymbolLabel {
            id: label
            anchors.centerIn: parent
            symbol: control.symbol
            text: control.text
            color: control.enabled ? TolvaneTheme.primary : TolvaneTheme.withAlpha(TolvaneTheme.secondary, 0.6)
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.height / 2
    }
}
