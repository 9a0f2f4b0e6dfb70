import QtQuick
import QtQuick.Layouts
import QtCharts
import Tolvane.Design
import Tolvane.Performance

// The frame rate of the last run in run order under the 60 and 30 FPS rules, as one smoothed curve that the area
// and the line share. The model puts the curve in; it reduces long runs to what the plot's width can show.
PageCard {
    id: card

    required property var model
    // Moves on whenever the chart's mapping from values to points may have changed: a new scale or plot area.
    // The rules' labels read it, since the mapping itself announces nothing.
    property int mappingRevision: 0

    function redraw() {
        const pixels = chart.plotArea.width * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1)
        card.model.drawTimeline(curve, areaUpper, pixels)
        const last = Math.max(card.model.timelineSampleCount, 1)
        xAxis.max = last + (last > 1 ? 0 : 1)
        targetRule.clear()
        targetRule.append(1, 60)
        targetRule.append(xAxis.max, 60)
        floorRule.clear()
        floorRule.append(1, 30)
        floorRule.append(xAxis.max, 30)
    }

    RowLayout {
        Column {
            spacing: 2
            PageText { text: "FPS Timeline"; textStyle: "headline" }
            PageText {
                text: "Chronological frame rate across the steady portion of the run"
                textStyle: "caption"
                color: TolvaneTheme.secondary
            }
        }
        Item { Layout.fillWidth: true }
        LegendDot { color: TolvaneTheme.green; label: "60 FPS" }
        LegendDot { color: TolvaneTheme.orange; label: "30 FPS" }
    }
    ChartView {
        id: chart
        objectName: "timelineChart"
        Layout.fillWidth: true
        Layout.preferredHeight: 220
        antialiasing: true
        backgroundColor: "transparent"
        legend.visible: false
        margins { left: 0; right: 0; top: 4; bottom: 0 }

        ValuesAxis {
            id: xAxis
            min: 1
            max: 2
            titleText: "Timeline Bucket"
            labelFormat: "%.0f"
            labelsColor: TolvaneTheme.secondary
            gridLineColor: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
            onRangeChanged: card.mappingRevision += 1
        }
        ValuesAxis {
            id: yAxis
            objectName: "timelineYAxis"
            min: 0
            max: card.model.timelineCeiling
            titleText: "FPS"
            labelFormat: "%.0f"
            labelsColor: TolvaneTheme.secondary
            gridLineColor: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
            onRangeChanged: card.mappingRevision += 1
        }
        AreaSeries {
            id: area
            objectName: "timelineArea"
            // The accent colour fading from the curve's height down to the axis.
            readonly property color fillTop: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.28)
            readonly property color fillBottom: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.02)
            axisX: xAxis
            axisY: yAxis
            borderWidth: 0
            upperSeries: LineSeries { id: areaUpper }
            onFillTopChanged: ChartPens.verticalFill(area, fillTop, fillBottom)
            onFillBottomChanged: ChartPens.verticalFill(area, fillTop, fillBottom)
            Component.onCompleted: ChartPens.verticalFill(area, fillTop, fillBottom)
        }
        LineSeries {
            id: curve
            objectName: "timelineCurve"
            name: "FPS"
            axisX: xAxis
            axisY: yAxis
            color: TolvaneTheme.accent
            width: 2.2
            capStyle: Qt.RoundCap
        }
        LineSeries {
            id: targetRule
            objectName: "targetRule"
            name: "60 FPS Target"
            axisX: xAxis
            axisY: yAxis
            Component.onCompleted: ChartPens.dash(targetRule, TolvaneTheme.withAlpha(TolvaneTheme.green, 0.7), 1.2, 5, 4)
        }
        LineSeries {
            id: floorRule
            objectName: "floorRule"
            name: "30 FPS Floor"
            axisX: xAxis
            axisY: yAxis
            Component.onCompleted: ChartPens.dash(floorRule, TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.75), 1.2, 5, 4)
        }
        PageText {
            objectName: "targetRuleLabel"
            readonly property point at: card.mappingRevision >= 0 && chart.plotArea.width > 0
                                        ? chart.mapToPosition(Qt.point(xAxis.max, 60), targetRule) : Qt.point(0, 0)
            text: "60 FPS"
            textStyle: "caption2"
            font.weight: Font.DemiBold
            color: TolvaneTheme.green
            x: at.x - width
            y: at.y - height - 2
        }
        PageText {
            objectName: "floorRuleLabel"
            readonly property point at: card.mappingRevision >= 0 && chart.plotArea.width > 0
                                        ? chart.mapToPosition(Qt.point(xAxis.max, 30), floorRule) : Qt.point(0, 0)
            text: "30 FPS"
            textStyle: "caption2"
            font.weight: Font.DemiBold
            color: TolvaneTheme.orange
            x: at.x - width
            y: at.y - height - 2
        }
        onPlotAreaChanged: {
            card.redraw()
            card.mappingRevision += 1
        }
    }
    Connections {
        target: card.model
        function onChanged() { card.redraw() }
    }
    Component.onCompleted: redraw()
}
