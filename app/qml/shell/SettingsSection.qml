import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// One group of a settings page: its header (with an info button when it has an explanation) over a card that
// holds the group's rows.
ColumnLayout {
    id: section

    property string title
    property string infoTitle
    property string infoMessage
    default property alias rows: card.cardContent

    Layout.fillWidth: true
    spacing: 6

    Row {
        spacing: 6
        leftPadding: 4
        PageText {
            text: section.title
            textStyle: "callout"
            font.weight: Font.DemiBold
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        InfoPointButton {
            visible: section.infoMessage.length > 0
            title: section.infoTitle
            message: section.infoMessage
            iconSize: 11.5
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    PageCard {
        id: card
        Layout.fillWidth: true
    }
}
