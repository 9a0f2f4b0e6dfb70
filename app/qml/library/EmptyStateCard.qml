import QtQuick
import Tolvane.Design

// What the main pane shows when it has nothing to list: a symbol, a title, an explanation and the way out.
Item {
    id: card

    property string symbol
    property string title
    property string subtitle
    property string primaryTitle
    signal primaryAction()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: 14

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: card.symbol
            size: 36
            font.weight: Font.Light
            color: TolvaneTheme.secondary
        }
        Text {
            objectName: "emptyTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.title
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.title3
            font.weight: Font.DemiBold
            font.letterSpacing: -0.216
            color: TolvaneTheme.primary
        }
        Text {
            objectName: "emptySubtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 380)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.subtitle
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.secondary
        }
        ProminentGlassButton {
            objectName: "emptyAction"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.primaryTitle
            onClicked: card.primaryAction()
        }
    }
}
