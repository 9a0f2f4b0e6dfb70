import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The console's filter: a search field with a clear button while it holds text.
Rectangle {
    id: field

    property string query

    signal edited(string query)

    implicitWidth: 220
    implicitHeight: row.implicitHeight + 12
    radius: 8
    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)
    border.width: 1
    border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)

    Row {
        id: row
        x: 10
        y: 6
        width: parent.width - 20
        spacing: 4
        SymbolIcon {
            symbol: "magnifyingglass"
            size: TolvaneTheme.textSize.callout
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        TextField {
            id: input
            objectName: "logFilter"
            width: row.width - 2 * row.spacing - 2 * 16
            text: field.query
            placeholderText: "Filter log lines…"
            background: null
            padding: 0
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.primary
            placeholderTextColor: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
            onTextEdited: field.edited(text)
        }
        AbstractButton {
            id: clearLogFilterButton
            objectName: "clearLogFilter"
            visible: field.query.length > 0
            width: 16
            height: 16
            Accessible.name: "Clear log filter"
            anchors.verticalCenter: parent.verticalCenter
            contentItem: SymbolIcon {
                symbol: "xmark.circle.fill"
                size: TolvaneTheme.textSize.callout
                color: TolvaneTheme.secondary
            }
            onClicked: field.edited("")
            FocusRing {
                shown: clearLogFilterButton.visualFocus
                controlRadius: clearLogFilterButton.height / 2
            }
        }
    }
}
