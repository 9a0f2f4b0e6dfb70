import QtQuick
import Tolvane.Design

// The square icon of a Steam game: a rounded square in the system indigo to blue with the controller symbol.
Item {
    id: icon

    property int appID: 0
    property real size: 34

    implicitWidth: size
    implicitHeight: size

    GlassShape {
        anchors.fill: parent
        radius: icon.size * 0.26
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.indigo), TolvaneTheme.stop(1, TolvaneTheme.accent)]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1))]
        strokeWidth: 1
    }
    SymbolIcon {
        anchors.centerIn: parent
        symbol: "gamecontroller.fill"
        size: icon.size * 0.43
        color: TolvaneTheme.white
    }
}
