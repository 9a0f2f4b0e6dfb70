import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The machine the application runs on: its GPU title and system line, the run and copy buttons, the capability
// chips and the optimizer's status line.
PageCard {
    id: card

    required property var model

    padding: 20
    spacing: 14

    RowLayout {
        spacing: 16
        ColumnLayout {
            spacing: 6
            Layout.alignment: Qt.AlignTop
            PageText {
                objectName: "heroTitle"
                text: card.model.heroTitle
                font.pixelSize: 24
                font.bold: true
            }
            PageText {
                objectName: "heroSubtitle"
                text: card.model.heroSubtitle
                textStyle: "callout"
                color: TolvaneTheme.secondary
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
        ProminentGlassButton {
            objectName: "runBenchmarkButton"
            Layout.alignment: Qt.AlignTop
            enabled: !card.model.isMeasuring
            text: card.model.isMeasuring ? "Measuring…" : "Run Benchmark"
            contentItem: Row {
                spacing: 7
                Spinner {
                    visible: card.model.isMeasuring
                    running: visible
                    implicitWidth: 14
                    implicitHeight: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
                SymbolLabel {
                    symbol: card.model.isMeasuring ? "" : "speedometer"
                    text: card.model.isMeasuring ? "Measuring…" : "Run Benchmark"
                    textSize: TolvaneTheme.textSize.callout
                    color: TolvaneTheme.white
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: card.model.runBenchmark()
        }
        SecondaryGlassButton {
            objectName: "copyScorecardButton"
            Layout.alignment: Qt.AlignTop
            enabled: card.model.canCopyScorecard
            text: "Copy JSON Scorecard"
            contentItem: SymbolLabel {
                symbol: "doc.on.doc"
                text: "Copy JSON Scorecard"
                textSize: TolvaneTheme.textSize.callout
                weight: Font.Medium
            }
            onClicked: card.model.copyScorecard()
        }
    }
    Flow {
        objectName: "capabilityChips"
        spacing: 8
        Layout.fillWidth: true
        Repeater {
            model: card.model.capabilityChips
            CapabilityChip {
                required property var modelData
                symbol: modelData.symbol
                label: modelData.label
                tint: TolvaneTheme.tint(modelData.tint)
            }
        }
    }
    Row {
        objectName: "statusRow"
        visible: card.model.statusMessage.length > 0
        spacing: 6
        Spinner {
            visible: card.model.isMeasuring
            running: visible
            implicitWidth: 12
            implicitHeight: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        SymbolIcon {
            visible: !card.model.isMeasuring
            symbol: "checkmark.seal.fill"
            size: TolvaneTheme.textSize.caption
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        PageText {
            objectName: "statusMessage"
            text: card.model.statusMessage
            textStyle: "caption"
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
