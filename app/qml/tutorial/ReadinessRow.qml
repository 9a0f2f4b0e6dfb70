import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// One readiness check: the leading symbol (accent without a verdict, green when met, an orange warning when not),
// the title with its wrapping detail, and a trailing tick or dashed circle when there is a verdict.
Item {
    id: row

    property string symbol
    property string title
    property string detail
    // true, false, or undefined for no verdict.
    property var ok: undefined

    implicitHeight: layout.implicitHeight + 18

    RowLayout {
        id: layout
        x: 10
        y: 9
        width: row.width - 20
        spacing: 12
        SymbolIcon {
            objectName: "readinessSymbol"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 22
            symbol: row.ok === false ? "exclamationmark.triangle.fill" : row.symbol
            size: 14
            font.weight: Font.DemiBold
            color: row.ok === true ? TolvaneTheme.green : row.ok === false ? TolvaneTheme.orange : TolvaneTheme.accent
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            PageText {
                objectName: "readinessTitle"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                textStyle: "callout"
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
            }
            PageText {
                objectName: "readinessDetail"
                width: parent.width
                text: row.detail
                textFormat: Text.PlainText
                textStyle: "caption"
                color: TolvaneTheme.secondary
                wrapMode: Text.WordWrap
            }
        }
        SymbolIcon {
            objectName: "readinessVerdict"
            Layout.alignment: Qt.AlignTop
            visible: row.ok !== undefined
            symbol: row.ok === true ? "checkmark.circle.fill" : "circle.dashed"
            size: 14
            color: row.ok === true ? TolvaneTheme.green : TolvaneTheme.orange
        }
    }
}
