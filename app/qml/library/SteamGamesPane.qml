pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The Steam games of the filter as a grid of cards (adaptive columns at least 205 wide) or a list of rows. Both
// build their delegates lazily and reuse them, so a library of thousands of games keeps only a few screens alive.
Item {
    id: pane

    required property var model
    property string viewMode: "grid"
    readonly property var library: model.steamLibrary
    readonly property Item view: viewMode === "grid" ? grid : list

    function select(appID) { library.selectedGameID = appID }

    GridView {
        id: grid
        objectName: "gameGrid"
        readonly property real inner: width - 32
        readonly property int columns: Math.max(1, Math.floor((inner + 14) / (205 + 14)))

        visible: pane.viewMode === "grid"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        // A row is as tall as the tallest card built so far (a download block makes a card taller), so that every
        // card keeps its padding below its last line.
        property real tallestCard: 0
        cellWidth: inner / columns
        cellHeight: Math.max(246, tallestCard)
        reuseItems: true
        cacheBuffer: 0
        clip: true
        model: visible ? pane.model.games : null
        ScrollBar.vertical: ScrollBar {}
        delegate: SteamGameCard {
            width: grid.cellWidth
            height: grid.cellHeight
            inset: 7
            offlineBadges: pane.model.offlineBadges
            artworkStore: pane.model.customArtwork
            onSelected: pane.select(appID)
            onImplicitHeightChanged: grid.tallestCard = Math.max(grid.tallestCard, implicitHeight)
            Component.onCompleted: grid.tallestCard = Math.max(grid.tallestCard, implicitHeight)
        }
    }

    ListView {
        id: list
        objectName: "gameList"
        visible: pane.viewMode === "list"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        reuseItems: true
        cacheBuffer: 0
        clip: true
        model: visible ? pane.model.games : null
        ScrollBar.vertical: ScrollBar {}
        delegate: SteamGameRow {
            width: list.width - 32
            offlineBadges: pane.model.offlineBadges
            artworkStore: pane.model.customArtwork
            onSelected: pane.select(appID)
            // Play from the library starts the tuned profile.
            onPlayRequested: pane.model.playGameValue(appID, true)
            onStopRequested: pane.model.stopRunningGameFromView()
        }
    }
}
