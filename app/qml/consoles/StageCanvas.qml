import QtQuick
// The emulation host registers its canvas item with the engine when the program starts, so the linter does not
// know the type.
// qmllint disable import type unqualified property
import Tolvane.Emulation

// The live picture of the emulation host's frame sink, fitted into the item. No sink: nothing is drawn.
Item {
    id: holder

    property var sink: null

    ZentarisCanvas {
        anchors.fill: parent
        sink: holder.sink
    }
}
