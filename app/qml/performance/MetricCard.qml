import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// One benchmark figure: its symbol tile and title, the value with its unit, and a fixed detail line.
PageCard {
    id: card

    property string title
    property string symbol
    property color tint: TolvaneTheme.accent
    property string value
    property string unit
    property string detail

    spacing: 8

    RowLayout {
        spacing: 6
        Rectangle {
            implicitWidth: 22
            implicitHeight: 22
            radius: 6
            color: TolvaneTheme.withAlpha(card.tint, 0.14)
            SymbolIcon {
                anchors.centerIn: parent
                symbol: card.symbol
                size: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: card.tint
            }
        }
        PageText {
            text: card.title
            textStyle: "caption"
            font.weight: Font.DemiBold
            color: TolvaneTheme.secondary
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
    }
    Row {
        spacing: 5
        PageText {
            id: valueText
            objectName: "metricValue"
            text: card.value
            font.pixelSize: 26
            font.bold: true
        }
        PageText {
            objectName: "metricUnit"
            text: card.unit
            textStyle: "caption"
            font.weight: Font.Medium
            color: TolvaneTheme.secondary
            y: valueText.baselineOffset - baselineOffset
        }
    }
    PageText {
        objectName: "metricDetail"
        text: card.detail
        textStyle: "caption2"
        color: TolvaneTheme.secondary
        maximumLineCount: 1
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
}
