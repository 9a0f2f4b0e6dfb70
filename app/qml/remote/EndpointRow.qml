import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// One route of the companion bridge: the method (green for GET, the accent otherwise), the path and what it does.
RowLayout {
    id: endpoint

    property string method
    property string path
    property string detail

    spacing: 8

    Text {
        objectName: "method"
        Layout.preferredWidth: 38
        text: endpoint.method
        font.family: "monospace"
        font.pixelSize: TolvaneTheme.textSize.caption2
        font.bold: true
        color: endpoint.method === "GET" ? TolvaneTheme.green : TolvaneTheme.accent
    }
    Text {
        text: endpoint.path
        font.family: "monospace"
        font.pixelSize: TolvaneTheme.textSize.caption
        color: TolvaneTheme.primary
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
    Text {
        text: endpoint.detail
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption2
        color: TolvaneTheme.secondary
    }
}
