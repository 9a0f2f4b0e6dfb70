import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// Lines of a log in a dark, height-limited box, built only as they scroll into view. Each line is selectable and
// shown as plain text, whatever markup it holds. `lines` is a list of texts, or of maps {text, tint}.
Rectangle {
    id: box

    property var lines: []
    property real minimumHeight: 110
    property real maximumHeight: 200
    property real lineSpacing: 4

    readonly property alias count: list.count

    implicitHeight: Math.min(maximumHeight, Math.max(minimumHeight, list.contentHeight + 20))
    radius: 12
    color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.22)
    border.width: 1
    border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)

    ListView {
        id: list
        objectName: "lineList"
        anchors.fill: parent
        anchors.margins: 10
        clip: true
        spacing: box.lineSpacing
        model: box.lines
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: TextEdit {
            required property var modelData
            objectName: "logLine"
            width: ListView.view.width
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.WrapAnywhere
            text: typeof modelData === "string" ? modelData : modelData.text
            font.family: "monospace"
            font.pixelSize: 12
            color: typeof modelData === "string" || modelData.tint === "primary"
                   ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.9) : TolvaneTheme.tint(modelData.tint)
        }
    }
}
