import QtQuick
import Qt.labs.qmlmodels
import Tolvane.Design

// The shelf's games as the grid of cover cards or the full-width list, in the model's order. Both are built lazily:
// the page scrolls, and the view here covers only the scrolled-to window of the gallery's full height, so only
// the cells in sight exist.
Item {
    id: gallery

    required property var model
    property var page: null
    // The gallery's top as the page's scroll sees it, and the height of the page's viewport.
    property real viewTop: 0
    property real viewHeight: 0

    readonly property bool isGrid: model.galleryLayout === "grid"
    readonly property int columns: isGrid ? model.gridColumns(width) : 1
    readonly property real cellWidth: isGrid ? (width - 14 * (columns - 1)) / columns : width
    readonly property real rowHeight: isGrid ? 176 + 8 + 16 : 62
    readonly property real rowGap: isGrid ? 20 : 10
    readonly property int cellCount: model.shelfCells.count
    readonly property int rows: Math.ceil(cellCount / columns)
    readonly property var activeView: isGrid ? grid : list

    objectName: "shelfGallery"
    implicitHeight: rows > 0 ? rows * (rowHeight + rowGap) - rowGap : 0

    ViewportWindow {
        id: span
        viewTop: gallery.viewTop
        viewHeight: gallery.viewHeight
        contentHeight: gallery.implicitHeight
    }
    DelegateChooser {
        id: cards
        role: "kind"
        DelegateChoice {
            roleValue: "steam"
            SteamShelfCard {
                width: gallery.cellWidth // qmllint disable unqualified
                page: gallery.page // qmllint disable unqualified
            }
        }
        DelegateChoice {
            roleValue: "imported"
            ImportedShelfCard {
                width: gallery.cellWidth // qmllint disable unqualified
                page: gallery.page // qmllint disable unqualified
            }
        }
    }
    DelegateChooser {
        id: rowsChooser
        role: "kind"
        DelegateChoice {
            roleValue: "steam"
            SteamGalleryRow {
                width: gallery.width // qmllint disable unqualified
                page: gallery.page // qmllint disable unqualified
            }
        }
        DelegateChoice {
            roleValue: "imported"
            ImportedGalleryRow {
                width: gallery.width // qmllint disable unqualified
                page: gallery.page // qmllint disable unqualified
            }
        }
    }

    GridView {
        id: grid
        objectName: "shelfGrid"
        visible: gallery.isGrid
        interactive: false
        // Only the cells in sight: none are made ahead, off screen.
        cacheBuffer: 0
        y: span.top
        contentY: span.top
        width: gallery.width + 14
        height: span.height
        cellWidth: gallery.cellWidth + 14
        cellHeight: gallery.rowHeight + gallery.rowGap
        model: gallery.isGrid ? gallery.model.shelfCells : null
        delegate: cards
    }
    ListView {
        id: list
        objectName: "shelfList"
        visible: !gallery.isGrid
        interactive: false
        // Only the cells in sight: none are made ahead, off screen.
        cacheBuffer: 0
        y: span.top
        contentY: span.top
        width: gallery.width
        height: span.height
        spacing: gallery.rowGap
        model: gallery.isGrid ? null : gallery.model.shelfCells
        delegate: rowsChooser
    }
}
