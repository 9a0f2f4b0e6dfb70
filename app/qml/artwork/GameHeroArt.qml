import QtQuick
import Tolvane.Design
import "ArtHue.js" as ArtHue

// The wide banner of a Steam game: a gradient hued by its application id with a faint controller symbol, shaded
// towards the bottom, in a rounded frame.
Item {
    id: hero

    property int appID: 0
    property string title
    property real cornerRadius: 16
    readonly property real hue: ArtHue.hue(appID)

    GlassShape {
        anchors.fill: parent
        radius: hero.cornerRadius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, Qt.hsva(hero.hue, 0.55, 0.34, 1)),
                    TolvaneTheme.stop(0.5, Qt.hsva(ArtHue.shifted(hero.hue, 0.08), 0.45, 0.2, 1)),
                    TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.black, 0.85))]
    }
    SymbolIcon {
        anchors.centerIn: parent
        symbol: "gamecontroller.fill"
        size: 48
        font.weight: Font.ExtraLight
        color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16)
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
