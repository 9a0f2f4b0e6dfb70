import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The head of an engines card: its badge, title and subtitle, then its pills on the right.
RowLayout {
    id: header

    property string symbol
    property color tint: TolvaneTheme.accent
    property string title
    property string subtitle
    // Items beside the title (an info button).
    property alias titleAccessories: titleRow.data
    default property alias trailing: trailingRow.data

    Layout.fillWidth: true
    spacing: 10

    EngineIconBadge { symbol: header.symbol; tint: header.tint }
    Column {
        Layout.fillWidth: true
        spacing: 2
        Row {
            id: titleRow
            spacing: 6
            PageText { text: header.title; textStyle: "headline" }
        }
        PageText {
            width: parent.width
            text: header.subtitle
            textStyle: "caption"
            color: TolvaneTheme.secondary
            elide: Text.ElideRight
        }
    }
    Row { id: trailingRow; spacing: 8 }
}
