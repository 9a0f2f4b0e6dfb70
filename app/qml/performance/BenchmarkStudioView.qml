import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The benchmark studio: the machine's hero card, the banner of an inspected archived run, the metrics and the
// performance index, the GPU passes, the derived profile and the run history. Every rule and text comes from
// the page's model (BenchmarkStudioModel); the page keeps no state of its own.
Item {
    id: page

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion

    StudioScrollView {
        anchors.fill: parent

        ColumnLayout {
            x: 24
            y: 20
            width: parent.width - 48
            spacing: 20

            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                BenchmarkHeroCard { width: parent.width; model: page.model }
            }
            CardSurface {
                objectName: "inspectionBanner"
                visible: page.model.isInspecting
                Layout.fillWidth: true
                implicitHeight: bannerRow.implicitHeight + 16
                radius: 12
                RowLayout {
                    id: bannerRow
                    x: 12
                    y: 8
                    width: parent.width - 24
                    spacing: 8
                    SymbolIcon {
                        symbol: "clock.arrow.circlepath"
                        color: TolvaneTheme.accent
                    }
                    PageText {
                        objectName: "inspectionText"
                        text: page.model.inspectionBanner
                        textStyle: "caption"
                        font.weight: Font.Medium
                    }
                    Item { Layout.fillWidth: true }
                    SecondaryGlassButton {
                        objectName: "returnToLatestButton"
                        text: "Return to Latest"
                        horizontalPadding: 10
                        verticalPadding: 5
                        onClicked: page.model.returnToLatest()
                    }
                }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.048
                ColumnLayout {
                    width: parent.width
                    spacing: 14
                    GridLayout {
                        objectName: "metricGrid"
                        Layout.fillWidth: true
                        columns: 4
                        columnSpacing: 14
                        rowSpacing: 14
                        Repeater {
                            model: page.model.metricCards
                            MetricCard {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                title: modelData.title
                                symbol: modelData.symbol
                                tint: TolvaneTheme.tint(modelData.tint)
                                value: modelData.value
                                unit: modelData.unit
                                detail: modelData.detail
                            }
                        }
                    }
                    PsiCard {
                        Layout.fillWidth: true
                        model: page.model
                        reduceMotion: page.reduceMotion
                    }
                }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.088
                GpuSampleChartCard { width: parent.width; model: page.model }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.12
                ProfileRationaleSection { width: parent.width; model: page.model }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.152
                BenchmarkHistorySection { width: parent.width; model: page.model }
            }
            Item { implicitHeight: 20 }
        }
    }
}
