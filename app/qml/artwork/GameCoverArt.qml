import QtQuick
import Tolvane.Design
import Tolvane.Artwork
import "ArtHue.js" as ArtHue

// The cover tile of a Steam game: the user's own cover, else the game's header or portrait picture from its local
// art, cropped to the tile; while there is none, a gradient hued by its application id with the controller symbol
// and the title. `topRadius` rounds the two top corners (a card's cover block). The picture is looked up off the GUI
// thread, downloaded once when the game has no local art, and redrawn when a cover is installed or removed or art
// arrives.
Item {
    id: cover

    property int appID: 0
    property string title
    property real topRadius: 0
    // The custom artwork store: its revision makes an installed or removed cover a new picture.
    property var artworkStore: null
    readonly property real revision: cover.artworkStore ? cover.artworkStore.revision : 0
    readonly property real hue: ArtHue.hue(appID)
    // A tile too low for the symbol above two lines of the title (a spotlight thumbnail) shows the title alone.
    readonly property bool compact: height < 72

    clip: true

    // Taller than the tile by the radius, so only its top corners are rounded inside the crop.
    GlassShape {
        objectName: "fallback"
        visible: !picture.ready
        width: parent.width
        height: parent.height + cover.topRadius
        radius: cover.topRadius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, Qt.hsva(cover.hue, 0.58, 0.36, 1)),
                    TolvaneTheme.stop(1, Qt.hsva(ArtHue.shifted(cover.hue, 0.12), 0.52, 0.22, 1))]
    }
    Column {
        anchors.centerIn: parent
        visible: !picture.ready
        width: parent.width
        spacing: 6

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !cover.compact
            symbol: "gamecontroller.fill"
            size: 26
            font.weight: Font.Light
            color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.65)
        }
        Text {
            objectName: "coverTitle"
            x: cover.compact ? 6 : 12
            width: parent.width - 2 * x
            text: cover.title
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
            color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.92)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    ArtPicture {
        id: picture
        objectName: "picture"
        width: parent.width
        height: parent.height + cover.topRadius
        radius: cover.topRadius
        crop: true
        source: "image://tolvaneart/steam?app=" + cover.appID + "&view=cover&revision=" + cover.revision
        identity: String(cover.appID)
        // A screenshot run draws what is on disk and downloads nothing.
        fetchSource: TolvaneTheme.disableEntranceAnimations
                     ? "" : "image://tolvaneartfetch/steam?app=" + cover.appID + "&view=cover"
    }
}
