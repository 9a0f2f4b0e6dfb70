import QtQuick
import Tolvane.Design

// One game's completion: the title, unlocked of total, the percentage in a fixed column, the bar and the
// detail line. `row` is one of the model's rows; `tintOf` turns its colour names into colours.
Column {
    id: completion

    required property var row
    required property var tintOf

    topPadding: 3
    bottomPadding: 3
    spacing: 4

    Row {
        width: completion.width
        spacing: 8

        Text {
            objectName: "rowTitle"
            width: parent.width - count.implicitWidth - percent.width - 2 * parent.spacing
            text: completion.row.title
            elide: Text.ElideRight
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.body
            color: TolvaneTheme.primary
        }
        Text {
            id: count
            text: completion.row.countText
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.secondary
        }
        Text {
            id: percent
            objectName: "rowPercent"
            width: 42
            horizontalAlignment: Text.AlignRight
            text: completion.row.percentText
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            font.weight: Font.DemiBold
            color: completion.tintOf(completion.row.percentTint)
        }
    }
    GlassProgressBar {
        width: completion.width
        fraction: completion.row.fraction
        barHeight: 5
        tint: completion.tintOf(completion.row.barTint)
    }
    Text {
        objectName: "rowDetail"
        width: completion.width
        text: completion.row.detail
        elide: Text.ElideRight
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption
        color: TolvaneTheme.secondary
    }
}
