import QtQuick
import Tolvane.Design

// A card of the inspector column (padding 10, radius 12, as set here) or of the detail modal: its content in a
// padded column on the standard card surface.
Item {
    id: card

    property real spacing: 8
    property real padding: 10
    property real radius: 12
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 2 * padding
    height: implicitHeight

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
