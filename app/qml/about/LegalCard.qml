import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// One policy card of the about page: a symbol and title, then the body wrapping over as many lines as it needs.
PageCard {
    id: card

    property string symbol
    property color tint: TolvaneTheme.accent
    property string title
    property string body

    padding: 16
    spacing: 8

    Row {
        spacing: 8
        SymbolIcon {
            symbol: card.symbol
            size: TolvaneTheme.textSize.headline
            color: card.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        PageText { text: card.title; textStyle: "headline"; anchors.verticalCenter: parent.verticalCenter }
    }
    PageText {
        Layout.fillWidth: true
        text: card.body
        textFormat: Text.PlainText
        textStyle: "callout"
        color: TolvaneTheme.secondary
        wrapMode: Text.Wrap
    }
}
