import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// A section of the performance pages on the standard card surface, its content in a column padded 14.
CardSurface {
    id: card

    property real padding: 14
    property real spacing: 10
    // A further 1-point outline along the card's edge; none while transparent.
    property color outlineColor: "transparent"
    default property alias cardContent: column.data

    radius: 18
    implicitHeight: column.implicitHeight + 2 * padding

    GlassShape {
        visible: card.outlineColor.a > 0
        anchors.fill: parent
        radius: card.radius
        strokeStops: [TolvaneTheme.stop(0, card.outlineColor)]
        strokeWidth: 1
    }
    ColumnLayout {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.spacing
    }
}
