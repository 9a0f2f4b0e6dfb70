import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// One workload of the measurement: its symbol on an accent tile, the title and the caption.
RowLayout {
    id: stage

    property string symbol
    property string title
    property string detail

    spacing: 12

    Rectangle {
        implicitWidth: 28
        implicitHeight: 28
        radius: 8
        color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
        SymbolIcon {
            anchors.centerIn: parent
            symbol: stage.symbol
            size: 14
            font.weight: Font.DemiBold
            color: TolvaneTheme.accent
        }
    }
    Column {
        Layout.fillWidth: true
        spacing: 1
        PageText {
            text: stage.title
            textStyle: "callout"
            font.weight: Font.DemiBold
        }
        PageText {
            width: parent.width
            text: stage.detail
            textStyle: "caption"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
        }
    }
}
