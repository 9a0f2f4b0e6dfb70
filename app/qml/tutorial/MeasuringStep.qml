import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// Step 1: the four workloads of the built-in benchmark and whether the measurement failed, is complete or runs.
ColumnLayout {
    id: step

    required property var tour

    spacing: 18

    StepHeading {
        Layout.fillWidth: true
        symbol: "speedometer"
        title: UserText.platformWording("Calibrating Your Apple Silicon Mac")
        subtitle: UserText.platformWording("Tolvane runs four real local workloads — CPU integer, CPU floating point, unified memory bandwidth, and a 5-pass Metal GPU compute kernel — entirely offline.")
    }
    PageCard {
        Layout.fillWidth: true
        StageRow {
            Layout.fillWidth: true
            symbol: "cpu"
            title: "Multi-Core CPU Integer"
            detail: "Measures parallel integer scheduling across performance cores"
        }
        StageRow {
            Layout.fillWidth: true
            symbol: "function"
            title: "Scalar Floating-Point"
            detail: "Measures physics and simulation throughput (GFLOP/s)"
        }
        StageRow {
            Layout.fillWidth: true
            symbol: "memorychip"
            title: UserText.platformWording("Unified Memory Bandwidth")
            detail: "Measures shared CPU/GPU streaming bandwidth (GB/s)"
        }
        StageRow {
            Layout.fillWidth: true
            symbol: "gpu"
            title: UserText.platformWording("Metal GPU Compute (5 Passes)")
            detail: "Two untimed warm-up passes + five timed passes with outlier trimming"
        }
    }
    Column {
        objectName: "measuringFailed"
        Layout.fillWidth: true
        visible: step.tour.measuringStatus === "failed"
        spacing: 8
        PageText {
            objectName: "failureText"
            width: parent.width
            text: step.tour.failureText
            textFormat: Text.PlainText
            color: TolvaneTheme.red
            wrapMode: Text.WordWrap
        }
        ProminentGlassButton {
            objectName: "runAgain"
            text: "Run Again"
            onClicked: step.tour.runBenchmark()
        }
    }
    PageCard {
        objectName: "measuringComplete"
        Layout.fillWidth: true
        visible: step.tour.measuringStatus === "complete"
        radius: 12
        padding: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            SymbolIcon { symbol: "checkmark.circle.fill"; color: TolvaneTheme.green }
            PageText {
                Layout.fillWidth: true
                text: "Calibration complete — click See My Profile below or re-measure anytime."
                textStyle: "callout"
                wrapMode: Text.WordWrap
            }
            SecondaryGlassButton {
                objectName: "measureAgain"
                text: "Measure Again"
                onClicked: step.tour.runBenchmark()
            }
        }
    }
    PageCard {
        objectName: "measuringRunning"
        Layout.fillWidth: true
        visible: step.tour.measuringStatus === "running"
        radius: 12
        padding: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Spinner {
                running: step.tour.measuringStatus === "running"
                implicitWidth: 16
                implicitHeight: 16
            }
            PageText {
                Layout.fillWidth: true
                text: UserText.platformWording("Benchmark running on this Mac — takes only a few seconds…")
                textStyle: "callout"
                color: TolvaneTheme.secondary
                wrapMode: Text.WordWrap
            }
        }
    }
}
