import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// One open-source notice: the name with its licence pill, then what it does here.
ColumnLayout {
    id: row

    property string name
    property string licence
    property string detail

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        PageText {
            objectName: "attributionName"
            text: row.name
            textFormat: Text.PlainText
            textStyle: "callout"
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        GlassPillBadge { objectName: "attributionLicence"; text: row.licence; tint: TolvaneTheme.secondary }
    }
    PageText {
        Layout.fillWidth: true
        text: row.detail
        textFormat: Text.PlainText
        textStyle: "caption"
        color: TolvaneTheme.secondary
        wrapMode: Text.Wrap
    }
}
