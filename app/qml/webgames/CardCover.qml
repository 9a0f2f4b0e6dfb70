import QtQuick
import Tolvane.Design

// The picture of a hub card: the user's own cover for the art key, else the game's built-in cover, else a
// gradient of the entry's two accent colours with its symbol. It follows the custom covers' revision.
Item {
    id: cover

    property var artworkStore: null
    property string artKey
    property url builtInCover
    property color accentStart
    property color accentEnd
    property string symbol
    property real symbolSize: 19
    property real radius: 0
    readonly property bool hasCustomCover: cover.artworkStore !== null
                                           && cover.artworkStore.hasCustomImageFor(cover.artKey, cover.artworkStore.revision)
    readonly property string source: cover.hasCustomCover
                                     ? "image://tolvaneart/custom?key=" + encodeURIComponent(cover.artKey)
                                       + "&revision=" + cover.artworkStore.revision
                                     : String(cover.builtInCover)
    readonly property bool showsPicture: picture.status === Image.Ready

    GlassShape {
        objectName: "gradientCover"
        anchors.fill: parent
        visible: !cover.showsPicture
        radius: cover.radius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, cover.accentStart), TolvaneTheme.stop(1, cover.accentEnd)]
    }
    Image {
        id: picture
        objectName: "coverPicture"
        anchors.fill: parent
        source: cover.source
        fillMode: Image.PreserveAspectCrop
        smooth: true
        asynchronous: true
        visible: cover.showsPicture
    }
}
