import QtQuick
import Tolvane.Design
import Tolvane.Performance

// The heading every step but the first starts with: the symbol on an accent tile beside the title, then the
// subtitle when there is one.
Column {
    id: heading

    property string symbol
    property string title
    property string subtitle

    spacing: 6

    Row {
        spacing: 12
        Item {
            width: 34
            height: 34
            anchors.verticalCenter: parent.verticalCenter
            SoftShadow {
                shapeWidth: 34
                shapeHeight: 34
                cornerRadius: 10
                blurRadius: 6
                offsetY: 2
                color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.32)
            }
            GlassShape {
                anchors.fill: parent
                radius: 10
                fillStops: [TolvaneTheme.stop(0, TolvaneTheme.accent),
                            TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.84))]
            }
            SymbolIcon {
                anchors.centerIn: parent
                symbol: heading.symbol
                size: 15
                font.weight: Font.DemiBold
                color: TolvaneTheme.white
            }
        }
        PageText {
            objectName: "stepTitle"
            text: heading.title
            textFormat: Text.PlainText
            font.pixelSize: 23
            font.bold: true
            font.letterSpacing: -0.276
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    PageText {
        objectName: "stepSubtitle"
        visible: heading.subtitle.length > 0
        width: heading.width
        text: heading.subtitle
        textStyle: "callout"
        color: TolvaneTheme.secondary
        wrapMode: Text.WordWrap
    }
}
