import QtQuick
import Tolvane.Design

// The cover of a local game (an imported game, another store's game, a bottle's program): a deep blue gradient
// with the game's fallback symbol, and the title on tiles taller than 90.
Item {
    id: tile

    property string targetPath
    property string workingDirectory
    property string title
    property string fallbackSymbol: "gamecontroller.fill"
    property real cornerRadius: 8
    readonly property bool large: height > 80

    GlassShape {
        anchors.fill: parent
        radius: tile.cornerRadius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, Qt.rgba(0.08, 0.15, 0.28, 1)), TolvaneTheme.stop(0.5, Qt.rgba(0.05, 0.09, 0.16, 1)),
                    TolvaneTheme.stop(1, Qt.rgba(0.09, 0.12, 0.22, 1))]
    }
    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: tile.large ? 10 : 2

        SymbolIcon {
            objectName: "fallbackSymbol"
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: tile.fallbackSymbol
            size: tile.large ? 36 : 16
            font.weight: Font.DemiBold
            color: TolvaneTheme.white
        }
        Text {
            visible: tile.height > 90
            x: 16
            width: parent.width - 32
            text: tile.title
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Bold
            color: TolvaneTheme.white
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
