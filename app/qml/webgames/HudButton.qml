import QtQuick
import QtQuick.Templates as T
import Tolvane.Design

// A plain button of the immersive bar: symbol and text, no chrome.
T.AbstractButton {
    id: button

    property string symbol
    property color foreground: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.9)

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    Accessible.name: text
    contentItem: SymbolLabel {
        symbol: button.symbol
        text: button.text
        textSize: TolvaneTheme.textSize.caption2
        color: button.foreground
    }
    FocusRing {
        shown: button.visualFocus
        controlRadius: 4
    }
}
