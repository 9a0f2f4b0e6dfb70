import QtQuick
import Tolvane.Design

// One value read back from the bottle's configuration: its key, then the value in its highlight.
Rectangle {
    id: chip

    property string key
    property string value
    property color highlight: TolvaneTheme.secondary

    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 6
    radius: 6
    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)

    Row {
        id: row
        x: 7
        y: 3
        spacing: 4
        PageText { text: chip.key; textStyle: "caption2"; color: TolvaneTheme.secondary }
        PageText {
            objectName: "readoutValue"
            text: chip.value
            textStyle: "caption2"
            font.family: "monospace"
            font.weight: Font.DemiBold
            color: chip.highlight
        }
    }
}
