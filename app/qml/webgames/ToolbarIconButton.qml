import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// The stage toolbar's small icon button: a symbol on a faint rounded square, dimmed while disabled; its help is
// both its tooltip and its accessible name.
T.AbstractButton {
    id: button

    property string symbol
    property string help

    implicitWidth: 28
    implicitHeight: 26
    hoverEnabled: true
    Accessible.name: help
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help

    background: Rectangle {
        radius: 7
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
    }
    contentItem: SymbolIcon {
        symbol: button.symbol
        size: 12
        font.weight: Font.DemiBold
        color: button.enabled ? TolvaneTheme.primary : TolvaneTheme.withAlpha(TolvaneTheme.secondary, 0.4)
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: 7
    }
}
