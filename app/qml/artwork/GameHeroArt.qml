import QtQuick
import Tolvane.Design
import Tolvane.Artwork
import "ArtHue.js" as ArtHue

// The wide banner of a Steam game: the user's own cover, else the game's hero or header picture from its local art,
// cropped to a rounded frame; while there is none, a gradient hued by its application id with a faint controller
// symbol. Shaded towards the bottom either way. The picture is looked up off the GUI thread, downloaded once when
// the game has no local art, and redrawn when a cover is installed or removed or art arrives.
Item {
    id: hero

    property int appID: 0
    property string title
    property real cornerRadius: 16
    // The custom artwork store: its revision makes an installed or removed cover a new picture.
    property var artworkStore: null
    readonly property real revision: hero.artworkStore ? hero.artworkStore.revision : 0
    readonly property real hue: ArtHue.hue(appID)

    GlassShape {
        objectName: "fallback"
        anchors.fill: parent
        visible: !picture.ready
        radius: hero.cornerRadius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, Qt.hsva(hero.hue, 0.55, 0.34, 1)),
                    TolvaneTheme.stop(0.5, Qt.hsva(ArtHue.shifted(hero.hue, 0.08), 0.45, 0.2, 1)),
                    TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.black, 0.85))]
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: !picture.ready
        symbol: "gamecontroller.fill"
        size: 48
        font.weight: Font.ExtraLight
        color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16)
    }
    ArtPicture {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        radius: hero.cornerRadius
        crop: true
        source: "image://tolvaneart/steam?app=" + hero.appID + "&view=hero&revision=" + hero.revision
        identity: String(hero.appID)
        // A screenshot run draws what is on disk and downloads nothing.
        fetchSource: TolvaneTheme.disableEntranceAnimations
                     ? "" : "image://tolvaneartfetch/steam?app=" + hero.appID + "&view=hero"
    }
    GlassShape {
        anchors.fill: parent
        radius: hero.cornerRadius
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.clear),
                    TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.black, 0.75))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.1))]
        strokeWidth: 1
    }
}
