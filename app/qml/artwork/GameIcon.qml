import QtQuick
import Tolvane.Design
import Tolvane.Artwork

// The square icon of a Steam game: the user's own cover, else the game's icon or header picture from its local art,
// filling a rounded square; while there is none, the square in the system indigo to blue with the controller symbol.
// The picture is looked up off the GUI thread, downloaded once when the game has no local art, and redrawn when a
// cover is installed or removed or art arrives.
Item {
    id: icon

    property int appID: 0
    property real size: 34
    // The custom artwork store: its revision makes an installed or removed cover a new picture.
    property var artworkStore: null
    readonly property real revision: icon.artworkStore ? icon.artworkStore.revision : 0

    implicitWidth: size
    implicitHeight: size

    GlassShape {
        objectName: "fallback"
        anchors.fill: parent
        visible: !picture.ready
        radius: icon.size * 0.26
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.indigo), TolvaneTheme.stop(1, TolvaneTheme.accent)]
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: !picture.ready
        symbol: "gamecontroller.fill"
        size: icon.size * 0.43
        color: TolvaneTheme.white
    }
    ArtPicture {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        radius: icon.size * 0.26
        crop: true
        source: "image://tolvaneart/steam?app=" + icon.appID + "&view=icon&revision=" + icon.revision
        identity: String(icon.appID)
        // A screenshot run draws what is on disk and downloads nothing.
        fetchSource: TolvaneTheme.disableEntranceAnimations
                     ? "" : "image://tolvaneartfetch/steam?app=" + icon.appID + "&view=icon"
    }
    GlassShape {
        anchors.fill: parent
        radius: icon.size * 0.26
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1))]
        strokeWidth: 1
    }
}
