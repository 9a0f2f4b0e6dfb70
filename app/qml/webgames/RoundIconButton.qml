import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A symbol in a dark circle on a card's cover, with its tooltip.
T.AbstractButton {
    id: button

    property string symbol
    property string help
    property color tint: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.9)

    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help

    background: Rectangle {
        radius: 12
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.4)
    }
    contentItem: SymbolIcon {
        symbol: button.symbol
        size: 10.5
        font.weight: Font.DemiBold
        color: button.tint
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: 12
    }
}
