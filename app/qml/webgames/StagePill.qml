import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A pill of the stage toolbar: symbol and text in one colour on a capsule of another, with a help tooltip.
T.AbstractButton {
    id: pill

    property string symbol
    property string help
    property color foreground: TolvaneTheme.primary
    property color fill: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)

    hoverEnabled: true
    leftPadding: 9
    rightPadding: 9
    topPadding: 5.5
    bottomPadding: 5.5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: text
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help

    background: Rectangle {
        radius: height / 2
        color: pill.fill
    }
    contentItem: SymbolLabel {
        symbol: pill.symbol
        text: pill.text
        textSize: TolvaneTheme.textSize.caption2
        symbolSize: 11
        spacing: 4
        color: pill.foreground
    }

    FocusRing {
        shown: pill.visualFocus
        controlRadius: pill.height / 2
    }
}
