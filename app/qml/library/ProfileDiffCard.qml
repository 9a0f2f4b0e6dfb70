import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// How the selected game's launch profile differs from the measured baseline, setting by setting; before any
// benchmark, the way to the benchmark workspace.
ColumnCard {
    id: card

    required property var inspector
    required property var operations
    readonly property var diff: inspector.profileDiff

    objectName: "profileDiff"

    CaptionText {
        text: "Live Profile Diff"
        font.weight: Font.DemiBold
    }
    Column {
        objectName: "diffTable"
        visible: card.diff.shown === true
        width: parent.width
        spacing: 4
        RowLayout {
            width: parent.width
            spacing: 6
            Repeater {
                model: [{ title: "Setting", width: -1 }, { title: "Baseline", width: 82 }, { title: "Effective", width: 92 }]
                Text {
                    required property var modelData
                    Layout.leftMargin: modelData.width < 0 ? 6 : 0
                    Layout.rightMargin: modelData.width === 92 ? 6 : 0
                    Layout.fillWidth: modelData.width < 0
                    Layout.preferredWidth: modelData.width
                    horizontalAlignment: modelData.width < 0 ? Text.AlignLeft : Text.AlignRight
                    text: modelData.title
                    color: TolvaneTheme.tertiary
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    font.weight: Font.DemiBold
                }
            }
        }
        Divider { width: parent.width }
        Repeater {
            model: card.diff.rows || []
            Rectangle {
                id: diffRow
                required property var modelData
                readonly property bool modified: modelData.isModified === true
                objectName: "diffRow." + modelData.key
                width: parent.width
                height: rowLayout.implicitHeight + 8
                radius: 6
                color: modified ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12) : TolvaneTheme.clear
                RowLayout {
                    id: rowLayout
                    x: 6
                    y: 4
                    width: parent.width - 12
                    spacing: 6
                    Text {
                        objectName: "diffKey"
                        Layout.fillWidth: true
                        text: diffRow.modelData.key
                        color: diffRow.modified ? TolvaneTheme.accent : TolvaneTheme.primary
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.caption2
                        font.weight: diffRow.modified ? Font.DemiBold : Font.Normal
                    }
                    Text {
                        objectName: "diffBaseline"
                        Layout.preferredWidth: 82
                        horizontalAlignment: Text.AlignRight
                        text: diffRow.modelData.baselineValue
                        color: TolvaneTheme.secondary
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.caption2
                    }
                    Text {
                        objectName: "diffEffective"
                        Layout.preferredWidth: 92
                        horizontalAlignment: Text.AlignRight
                        text: diffRow.modelData.effectiveValue
                        color: diffRow.modified ? TolvaneTheme.accent : TolvaneTheme.primary
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.caption2
                        font.weight: diffRow.modified ? Font.DemiBold : Font.Normal
                    }
                }
            }
        }
    }
    Column {
        objectName: "diffPrompt"
        visible: card.diff.shown !== true
        width: parent.width
        spacing: 8
        CaptionText {
            width: parent.width
            text: "Run a hardware benchmark once to generate your baseline profile and preview per-game diffs."
        }
        SecondaryGlassButton {
            objectName: "openBenchmarkLab"
            text: "Open Benchmark Lab"
            horizontalPadding: 12
            verticalPadding: 5
            onClicked: card.operations.showSection("benchmark")
        }
    }
}
