import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The share of the last run's steady frames in each frame-time tier, with a bar per tier and a percentage scale.
PageCard {
    id: card

    required property var model

    Column {
        spacing: 2
        PageText { text: "Frame-Time Distribution"; textStyle: "headline" }
        PageText {
            text: "Share of steady frames landing in each pacing tier"
            textStyle: "caption"
            color: TolvaneTheme.secondary
        }
    }
    // At least the chart's height beside it, and as tall as its rows stand: rows are never squeezed together or
    // out of the card.
    ColumnLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 220
        spacing: 14
        Repeater {
            model: card.model.tiers
            ColumnLayout {
                id: tierRow
                required property var modelData
                objectName: "tierRow"
                Layout.fillWidth: true
                spacing: 5
                RowLayout {
                    spacing: 8
                    Rectangle {
                        implicitWidth: 7
                        implicitHeight: 7
                        radius: 3.5
                        color: TolvaneTheme.tint(tierRow.modelData.tint)
                    }
                    PageText {
                        objectName: "tierName"
                        text: tierRow.modelData.name
                        textStyle: "caption"
                        font.weight: Font.DemiBold
                    }
                    Item { Layout.fillWidth: true }
                    PageText {
                        objectName: "tierPercent"
                        text: tierRow.modelData.percentText
                        textStyle: "caption"
                        font.bold: true
                        color: TolvaneTheme.tint(tierRow.modelData.percentTint)
                    }
                    PageText {
                        objectName: "tierCount"
                        text: tierRow.modelData.countText
                        textStyle: "caption2"
                        color: TolvaneTheme.secondary
                        horizontalAlignment: Text.AlignRight
                        Layout.minimumWidth: 52
                    }
                }
                GlassProgressBar {
                    objectName: "tierBar"
                    Layout.fillWidth: true
                    fraction: tierRow.modelData.fraction
                    tint: TolvaneTheme.tint(tierRow.modelData.tint)
                    barHeight: 10
                }
            }
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            objectName: "tierScale"
            Layout.fillWidth: true
            Repeater {
                model: ["0%", "25%", "50%", "75%", "100%"]
                RowLayout {
                    id: scaleMark
                    required property string modelData
                    required property int index
                    Layout.fillWidth: scaleMark.index > 0
                    Item { visible: scaleMark.index > 0; Layout.fillWidth: true }
                    PageText {
                        text: scaleMark.modelData
                        textStyle: "caption2"
                        color: TolvaneTheme.tertiary
                    }
                }
            }
        }
    }
}
