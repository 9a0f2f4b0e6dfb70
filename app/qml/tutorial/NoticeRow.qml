import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// One statement of the closing notice: the symbol in its colour beside the title and the detail.
RowLayout {
    id: notice

    property string symbol
    property color tint: TolvaneTheme.accent
    property string title
    property string detail

    spacing: 10

    SymbolIcon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        Layout.preferredWidth: 20
        symbol: notice.symbol
        size: TolvaneTheme.textSize.callout
        color: notice.tint
    }
    Column {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 2
        PageText {
            objectName: "noticeTitle"
            text: notice.title
            textStyle: "callout"
            font.weight: Font.DemiBold
        }
        PageText {
            width: parent.width
            text: notice.detail
            textFormat: Text.PlainText
            textStyle: "caption"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
        }
    }
}
