import QtQuick
import QtQuick.Layouts
import QtCharts
import Tolvane.Design
import Tolvane.Performance

// Every kept GPU compute pass of the run on show as a bar, with the report's median as a dashed rule and the
// passes' range and spread as chips; without passes, a line that says how to get them.
PageCard {
    id: card

    required property var model
    readonly property int passCount: model.gpuBars.length
    // Of each pass's slot on the axis.
    readonly property real barWidth: 0.6
    // Moves on whenever the chart's mapping from values to points may have changed: a new scale or plot area.
    property int mappingRevision: 0

    RowLayout {
        spacing: 6
        PageText {
            text: UserText.platformWording("Metal GPU Multi-Pass Stability")
            textStyle: "headline"
            font.weight: Font.DemiBold
        }
        InfoPointButton {
            title: UserText.platformWording("Metal GPU Multi-Pass Stability")
            message: UserText.platformWording("Runs 2 untimed warm-up passes followed by timed Metal compute passes and rejects thermal/scheduling outliers above 4× the median.")
            iconSize: 11.5
        }
        Item { Layout.fillWidth: true }
        Row {
            objectName: "gpuSummary"
            visible: card.model.showsGpuSummary
            spacing: 8
            GlassPillBadge {
                objectName: "medianChip"
                visible: card.model.gpuMedianChip.length > 0
                text: card.model.gpuMedianChip
                tint: TolvaneTheme.green
                anchors.verticalCenter: parent.verticalCenter
            }
            PageText {
                objectName: "rangeText"
                text: card.model.gpuRangeText
                textStyle: "caption"
                font.weight: Font.Medium
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
            GlassPillBadge {
                objectName: "spreadChip"
                text: card.model.gpuSpreadText
                tint: TolvaneTheme.tint(card.model.gpuSpreadTint)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    ChartView {
        id: chart
        objectName: "gpuChart"
        visible: card.passCount > 0
        Layout.fillWidth: true
        Layout.preferredHeight: visible ? 190 : 0
        antialiasing: true
        backgroundColor: "transparent"
        legend.visible: false
        margins { left: 0; right: 0; top: 6; bottom: 0 }
        onPlotAreaChanged: card.mappingRevision += 1

        BarCategoryAxis {
            id: passAxis
            categories: card.model.gpuBars.map(bar => bar.label)
            labelsColor: TolvaneTheme.secondary
            gridVisible: false
            onCategoriesChanged: card.mappingRevision += 1
        }
        ValuesAxis {
            id: gflopsAxis
            min: 0
            max: card.model.gpuAxisMaximum
            titleText: "GFLOP/s"
            labelFormat: "%.0f"
            labelsColor: TolvaneTheme.secondary
            gridLineColor: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
            onRangeChanged: card.mappingRevision += 1
        }
        // The series lays the passes out on the axes; the charts draw its bars square, so the rounded bars are
        // drawn over its own, which stay clear.
        BarSeries {
            id: bars
            axisX: passAxis
            axisY: gflopsAxis
            barWidth: card.barWidth
            BarSet {
                label: "GFLOP/s"
                values: card.model.gpuBars.map(bar => bar.value)
                color: "transparent"
                borderColor: "transparent"
            }
        }
        LineSeries {
            id: medianRule
            objectName: "medianRule"
            name: "Median"
            axisX: passAxis
            axisY: gflopsAxis
            visible: card.model.gpuMedian !== null && card.model.gpuMedian !== undefined
            Component.onCompleted: ChartPens.dash(medianRule, TolvaneTheme.green, 1.5, 5, 4)
        }
        Repeater {
            // Each pass as a bar with rounded corners, from the accent colour at its foot to purple at its top,
            // where the series places it; beneath the chart's drawing, so the median rule runs over the bars.
            model: chart.plotArea.width > 0 && card.mappingRevision >= 0
                   ? card.model.gpuBars.map((bar, index) => ({
                       top: chart.mapToPosition(Qt.point(index - card.barWidth / 2, bar.value), bars),
                       foot: chart.mapToPosition(Qt.point(index + card.barWidth / 2, 0), bars) }))
                   : []
            Rectangle {
                id: passBar
                required property var modelData
                objectName: "passBar"
                z: -1
                x: passBar.modelData.top.x
                y: passBar.modelData.top.y
                width: passBar.modelData.foot.x - passBar.modelData.top.x
                height: passBar.modelData.foot.y - passBar.modelData.top.y
                radius: Math.min(7, width / 2, height / 2)
                gradient: Gradient {
                    GradientStop { position: 0; color: TolvaneTheme.withAlpha(TolvaneTheme.purple, 0.85) }
                    GradientStop { position: 1; color: TolvaneTheme.accent }
                }
            }
        }
        Repeater {
            // Each pass's figure above its bar, placed where the chart draws the bar's top.
            model: chart.plotArea.width > 0 && card.mappingRevision >= 0
                   ? card.model.gpuBars.map((bar, index) => ({
                       text: bar.annotation, top: chart.mapToPosition(Qt.point(index, bar.value), bars) }))
                   : []
            PageText {
                id: annotation
                required property var modelData
                objectName: "passAnnotation"
                text: annotation.modelData.text
                textStyle: "caption2"
                font.weight: Font.DemiBold
                color: TolvaneTheme.secondary
                x: annotation.modelData.top.x - width / 2
                y: annotation.modelData.top.y - height - 4
            }
        }
    }
    RowLayout {
        objectName: "gpuEmptyState"
        visible: card.passCount === 0
        spacing: 12
        Layout.fillWidth: true
        Layout.minimumHeight: 140
        Item { Layout.fillWidth: true }
        SymbolIcon {
            symbol: "chart.bar.xaxis"
            size: TolvaneTheme.textSize.title2
            color: TolvaneTheme.secondary
        }
        PageText {
            objectName: "gpuEmptyText"
            text: UserText.platformWording("Run a benchmark to inspect per-pass Metal compute throughput and thermal consistency.")
            textStyle: "callout"
            color: TolvaneTheme.secondary
        }
        Item { Layout.fillWidth: true }
    }

    function placeMedian() {
        medianRule.clear()
        const median = card.model.gpuMedian
        if (median === null || median === undefined) return
        medianRule.append(-0.5, median)
        medianRule.append(card.passCount - 0.5, median)
    }
    Connections {
        target: card.model
        function onChanged() { card.placeMedian() }
    }
    Component.onCompleted: placeMedian()
}
