import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// One line of the benchmark history table: the column titles when `row` is null, else the run's cells, each at
// its column's width and alignment so the cells line up under their titles.
RowLayout {
    id: cells

    // The table's columns: {title, key, width (-1 takes the rest), trailing}.
    readonly property var columns: [
        { title: "Date", key: "date", width: 145, trailing: false },
        { title: "Machine", key: "machine", width: -1, trailing: false },
        { title: UserText.platformWording("Metal GPU"), key: "gpu", width: 96, trailing: true },
        { title: "Memory", key: "memory", width: 86, trailing: true },
        { title: "CPU Float", key: "cpuFloat", width: 86, trailing: true },
        { title: "PSI", key: "psi", width: 54, trailing: true }
    ]
    property var row: null
    property string textStyle: "caption"
    property color color: TolvaneTheme.primary
    property int weight: Font.Normal

    spacing: 8

    Repeater {
        model: cells.columns.map(column => {
            const isIndex = cells.row !== null && column.key === "psi"
            return {
                text: cells.row === null ? column.title : cells.row[column.key],
                width: column.width,
                trailing: column.trailing,
                weight: isIndex ? Font.DemiBold : cells.weight,
                color: isIndex ? TolvaneTheme.tint(cells.row.psiTint) : cells.color,
                textStyle: cells.textStyle
            }
        })
        PageText {
            id: cell
            required property var modelData
            Layout.preferredWidth: cell.modelData.width > 0 ? cell.modelData.width : -1
            Layout.fillWidth: cell.modelData.width < 0
            horizontalAlignment: cell.modelData.trailing ? Text.AlignRight : Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            textStyle: cell.modelData.textStyle
            text: cell.modelData.text
            font.weight: cell.modelData.weight
            color: cell.modelData.color
        }
    }
}
