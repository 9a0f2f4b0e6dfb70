import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// A button's label that shows a small spinner in place of its symbol while busy.
Row {
    id: label

    property bool busy: false
    property string symbol
    property string text
    property color color: TolvaneTheme.white

    spacing: 4

    Spinner {
        visible: label.busy
        running: visible
        implicitWidth: 14
        implicitHeight: 14
        anchors.verticalCenter: parent.verticalCenter
    }
    SymbolLabel {
        symbol: label.busy ? "" : label.symbol
        text: label.text
        color: label.color
        anchors.verticalCenter: parent.verticalCenter
    }
}
