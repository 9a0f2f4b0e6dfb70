import QtQuick
import Tolvane.Design

// One figure of the last run: its title above the value in its band's colour and the unit.
CardSurface {
    id: card

    property string title
    property string value
    property string unit
    property color tint: TolvaneTheme.primary

    radius: 18
    implicitHeight: column.implicitHeight + 28

    Column {
        id: column
        x: 14
        y: 14
        width: card.width - 28
        spacing: 4
        PageText {
            width: parent.width
            text: card.title
            textStyle: "caption"
            color: TolvaneTheme.secondary
            elide: Text.ElideRight
        }
        Row {
            spacing: 5
            PageText {
                id: valueText
                objectName: "kpiValue"
                text: card.value
                font.pixelSize: 24
                font.bold: true
                font.letterSpacing: -0.528
                color: card.tint
            }
            PageText {
                text: card.unit
                textStyle: "caption2"
                font.weight: Font.Medium
                color: TolvaneTheme.secondary
                y: valueText.baselineOffset - baselineOffset
            }
        }
    }
}
