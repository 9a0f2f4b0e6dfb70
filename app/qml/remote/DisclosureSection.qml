import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design

// A titled section that opens and closes: a chevron and the title, then its content while open. Closed at first.
ColumnLayout {
    id: section

    property string title
    property bool expanded: false
    default property alias content: body.data

    spacing: 8

    T.AbstractButton {
        id: header
        objectName: "disclosureHeader"
        Layout.fillWidth: true
        implicitHeight: label.implicitHeight + 4
        Accessible.name: section.title
        onClicked: section.expanded = !section.expanded
        contentItem: Row {
            id: label
            spacing: 5
            SymbolIcon {
                symbol: "chevron.right"
                size: TolvaneTheme.textSize.caption
                rotation: section.expanded ? 90 : 0
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: section.title
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        FocusRing {
            shown: header.visualFocus
            controlRadius: 0
        }
    }
    ColumnLayout {
        id: body
        objectName: "disclosureBody"
        visible: section.expanded
        Layout.fillWidth: true
        spacing: 8
    }
}
