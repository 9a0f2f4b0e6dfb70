import QtQuick
import Tolvane.Design
import Tolvane.Artwork

// The cover of a local game (an imported game, another store's game, a bottle's program). It draws the user's own
// cover, else the picture the cover loader finds for the game's file, else a deep blue placeholder with the game's
// symbol, and the title on tiles taller than 90. A wide picture fills the tile; an icon sits on a dark backdrop.
// The tile keeps the outcome of its last load; a new target or a cover installed or removed anywhere loads again.
Item {
    id: tile

    property string targetPath
    property string workingDirectory
    property string title
    property string fallbackSymbol: "gamecontroller.fill"
    property real cornerRadius: 8
    // The custom artwork store (its revision redraws the tile) and the application's cover loader.
    property var artworkStore: null
    property var coverLoader: null

    // The outcome of the last finished load, and the ticket of the one running.
    property string loadedPath
    property bool loadedShown: false
    property bool loadedWide: false
    property real pendingTicket: 0
    property bool completed: false

    readonly property bool large: height > 80
    readonly property real revision: tile.artworkStore ? tile.artworkStore.revision : 0
    readonly property var displayed: tile.coverLoader
                                     ? tile.coverLoader.displayedArt(tile.targetPath, tile.workingDirectory,
                                                                     tile.loadedPath, tile.loadedShown, tile.loadedWide,
                                                                     tile.revision)
                                     : ({ shown: false, wide: false, source: "" })
    readonly property bool showsWideCover: tile.displayed.shown && tile.displayed.wide
    readonly property bool showsIcon: tile.displayed.shown && !tile.displayed.wide
    readonly property string loadIdentity: tile.targetPath + "-" + tile.revision
    readonly property real iconSide: Math.min(0.62 * tile.height, 76)

    function load() {
        tile.pendingTicket = 0
        if (!tile.completed || !tile.coverLoader)
            return
        const outcome = tile.coverLoader.startLoad(tile.targetPath, tile.workingDirectory)
        if (outcome.state === "custom") {
            tile.loadedPath = tile.targetPath
        } else if (outcome.state === "done") {
            tile.loadedShown = outcome.shown
            tile.loadedWide = outcome.wide
            tile.loadedPath = tile.targetPath
        } else if (outcome.state === "pending") {
            tile.pendingTicket = outcome.ticket
        }
    }

    onLoadIdentityChanged: tile.load()
    onCoverLoaderChanged: tile.load()
    Component.onCompleted: {
        tile.completed = true
        tile.load()
    }

    Connections {
        target: tile.coverLoader ? tile.coverLoader : null
        function onLoadFinished(ticket, path, shown, wide) {
            if (ticket !== tile.pendingTicket || path !== tile.targetPath)
                return
            tile.pendingTicket = 0
            tile.loadedShown = shown
            tile.loadedWide = wide
            tile.loadedPath = path
        }
    }

    // The placeholder, also under a wide cover until its picture has arrived.
    GlassShape {
        objectName: "placeholder"
        anchors.fill: parent
        visible: !tile.showsIcon && !(tile.showsWideCover && widePicture.ready)
        radius: tile.cornerRadius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, Qt.rgba(0.08, 0.15, 0.28, 1)), TolvaneTheme.stop(0.5, Qt.rgba(0.05, 0.09, 0.16, 1)),
                    TolvaneTheme.stop(1, Qt.rgba(0.09, 0.12, 0.22, 1))]

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: tile.large ? 10 : 2

            GradientSymbolIcon {
                objectName: "fallbackSymbol"
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: tile.fallbackSymbol
                size: tile.large ? 36 : 16
                weight: Font.DemiBold
                stops: [TolvaneTheme.stop(0, TolvaneTheme.white),
                        TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.cyan, 0.85))]
            }
            Text {
                objectName: "placeholderTitle"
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

    ArtPicture {
        id: widePicture
        objectName: "widePicture"
        anchors.fill: parent
        visible: tile.showsWideCover
        radius: tile.cornerRadius
        crop: true
        source: tile.showsWideCover ? tile.displayed.source : ""
    }

    // An icon on its backdrop, with the title below on tall tiles.
    GlassShape {
        objectName: "iconBackdrop"
        anchors.fill: parent
        visible: tile.showsIcon
        radius: tile.cornerRadius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, Qt.rgba(0.08, 0.14, 0.25, 1)), TolvaneTheme.stop(1, Qt.rgba(0.04, 0.07, 0.13, 1))]

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: tile.large ? 10 : 4

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: tile.iconSide
                height: tile.iconSide

                SoftShadow {
                    shapeWidth: tile.iconSide
                    shapeHeight: tile.iconSide
                    cornerRadius: iconPicture.radius
                    color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.45)
                    blurRadius: 8
                    offsetY: 3
                    visible: iconPicture.ready
                }
                ArtPicture {
                    id: iconPicture
                    objectName: "iconPicture"
                    anchors.fill: parent
                    radius: tile.large ? 14 : 6
                    crop: false
                    source: tile.showsIcon ? tile.displayed.source : ""
                }
            }
            Text {
                objectName: "iconTitle"
                visible: tile.height > 90
                x: 14
                width: parent.width - 28
                text: tile.title
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: TolvaneTheme.white
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
