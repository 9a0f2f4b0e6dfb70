import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The archived benchmark runs, newest first, in columns under their headers. Clicking a row inspects its run;
// clicking the inspected row again returns to the latest.
PageCard {
    id: card

    required property var model

    RowLayout {
        PageText {
            text: "Benchmark Run History"
            textStyle: "headline"
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        PageText {
            objectName: "historyCount"
            text: card.model.historyCountText
            textStyle: "caption"
            color: TolvaneTheme.secondary
        }
    }
    PageText {
        objectName: "historyEmpty"
        visible: card.model.historyRows.length === 0
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: UserText.platformWording("Completed benchmark runs are archived locally so you can compare macOS updates, thermal state, and external power changes.")
        textStyle: "caption"
        color: TolvaneTheme.secondary
    }
    ColumnLayout {
        objectName: "historyTable"
        visible: card.model.historyRows.length > 0
        Layout.fillWidth: true
        spacing: 6
        // The titles sit in the rows' frame, so each lines up over its column.
        Item {
            Layout.fillWidth: true
            implicitHeight: titleCells.implicitHeight
            HistoryCells {
                id: titleCells
                x: 10
                width: parent.width - 20
                textStyle: "caption2"
                weight: Font.DemiBold
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.3)
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.5)
        }
        Repeater {
            model: card.model.historyRows
            // A row says it was clicked; the table turns that into the inspection of its run.
            onItemAdded: (index, item) => item.clicked.connect(() => card.model.toggleHistoryRow(index))
            Rectangle {
                id: historyRow
                required property var modelData
                objectName: "historyRow"
                readonly property bool selected: historyRow.modelData.selected
                signal clicked()
                Layout.fillWidth: true
                implicitHeight: rowCells.implicitHeight + 14
                radius: 8
                color: selected ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
                                : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.03)
                border.width: selected ? 1 : 0
                border.color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.45)
                Accessible.role: Accessible.Button
                Accessible.name: "Benchmark run from " + historyRow.modelData.date
                HistoryCells {
                    id: rowCells
                    x: 10
                    y: 7
                    width: parent.width - 20
                    row: historyRow.modelData
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: historyRow.clicked()
                }
            }
        }
    }
}
