import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// Step 2: the measured profile as a grid of labelled values and the numbered reasons behind them, or the way back
// to the measurement while there is no profile.
ColumnLayout {
    id: step

    required property var tour
    readonly property var optimizer: tour.optimizer

    spacing: 18

    StepHeading {
        Layout.fillWidth: true
        symbol: "chart.bar.xaxis"
        title: "Your Measured Gaming Profile"
        subtitle: "Every setting below was computed from your real hardware measurements — never guessed from a chip marketing name."
    }
    GridLayout {
        objectName: "profileGrid"
        Layout.fillWidth: true
        visible: step.optimizer.hasProfile
        // As many columns of at least 180 points as fit.
        columns: Math.max(1, Math.floor((width + 10) / (180 + 10)))
        columnSpacing: 10
        rowSpacing: 10
        Repeater {
            model: step.optimizer.profileLines
            CardSurface {
                id: tile
                required property var modelData
                objectName: "profileTile"
                Layout.fillWidth: true
                radius: 14
                implicitHeight: tileColumn.implicitHeight + 24
                Column {
                    id: tileColumn
                    x: 12
                    y: 12
                    width: tile.width - 24
                    spacing: 4
                    PageText {
                        text: String(tile.modelData.label).toUpperCase()
                        textStyle: "caption2"
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.55
                        color: TolvaneTheme.secondary
                    }
                    PageText {
                        objectName: "profileValue"
                        text: tile.modelData.value
                        textStyle: "title3"
                        font.bold: true
                    }
                }
            }
        }
    }
    PageCard {
        objectName: "reasonsCard"
        Layout.fillWidth: true
        visible: step.optimizer.hasProfile
        spacing: 8
        PageText {
            text: "WHY EVERY VALUE WAS CHOSEN"
            textStyle: "caption2"
            font.bold: true
            font.letterSpacing: 0.6
            color: TolvaneTheme.secondary
        }
        Repeater {
            model: step.tour.profileNotes
            RowLayout {
                id: reason
                required property string modelData
                required property int index
                Layout.fillWidth: true
                spacing: 8
                PageText {
                    Layout.alignment: Qt.AlignTop
                    text: (reason.index + 1) + "."
                    textStyle: "caption"
                    font.bold: true
                    color: TolvaneTheme.accent
                }
                PageText {
                    Layout.fillWidth: true
                    text: reason.modelData
                    textFormat: Text.PlainText
                    textStyle: "caption"
                    color: TolvaneTheme.secondary
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
    ProminentGlassButton {
        objectName: "runHardwareBenchmark"
        visible: !step.optimizer.hasProfile
        text: "Run Hardware Benchmark"
        onClicked: step.tour.go(1)
    }
}
