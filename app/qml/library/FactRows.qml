pragma ComponentBehavior: Bound

import QtQuick
import Tolvane.Design

// Labelled facts, one per {label, value} entry: the label in a fixed column, the value wrapping beside it as
// selectable read-only text.
Column {
    id: facts

    property var rows: []
    property real labelWidth: 72
    property real rowSpacing: 8
    property real textSize: TolvaneTheme.textSize.caption2

    Repeater {
        model: facts.rows
        Row {
            id: factRow
            required property var modelData
            objectName: "fact." + modelData.label
            width: facts.width
            spacing: facts.rowSpacing
            Text {
                width: facts.labelWidth
                text: factRow.modelData.label
                color: TolvaneTheme.secondary
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: facts.textSize
                font.weight: Font.Medium
            }
            TextEdit {
                objectName: "factValue"
                width: facts.width - facts.labelWidth - facts.rowSpacing
                text: factRow.modelData.value
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: TolvaneTheme.primary
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: facts.textSize
                font.weight: Font.DemiBold
            }
        }
    }
}
