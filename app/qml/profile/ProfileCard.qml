import QtQuick
import Tolvane.Design

// A card of the profile sheet: its content in a padded column on the standard card surface (radius 14, padding
// 14; a tile sets 12 and 11).
Item {
    id: card

    property real padding: 14
    property real radius: 14
    property real spacing: 8
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 2 * padding

    CardSurface {
        anchors.fill: parent
        radius: card.radius
    }
    Column {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.spacing
    }
}
