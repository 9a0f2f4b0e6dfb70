import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The catalogue: the hero, the filter strip, the portals (unless the genre Portals lists them in the grid) and
// the games grid, or a card that offers to reset the filters when nothing matches.
StudioScrollView {
    id: hub

    required property var model
    readonly property var hubModel: hub.model.hub
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property alias hero: hero
    readonly property alias filterStrip: filterStrip
    readonly property alias portalSection: portalSection
    readonly property alias gamesHeading: gamesHeading
    readonly property alias emptyState: emptyState

    // Columns of at least `minimum` pixels, 14 apart, filling the width.
    function columnsFor(width, minimum) {
        return Math.max(1, Math.floor((width + 14) / (minimum + 14)))
    }

    ColumnLayout {
        x: 16
        y: 10
        width: hub.width - 32
        spacing: 20

        HubHero {
            id: hero
            Layout.fillWidth: true
            model: hub.model
        }
        FilterStrip {
            id: filterStrip
            Layout.fillWidth: true
            hub: hub.hubModel
            reduceMotion: hub.reduceMotion
        }
        ColumnLayout {
            id: portalSection
            objectName: "portalSection"
            visible: hub.hubModel.showsPortalSection
            Layout.fillWidth: true
            spacing: 10

            SectionHeading {
                text: "Ad-Free Web Game Portals"
                textSize: 15
                count: hub.hubModel.portals.count
            }
            Grid {
                id: portalGrid
                readonly property int columnCount: hub.columnsFor(width, 250)
                readonly property real cellWidth: (width - 14 * (columnCount - 1)) / columnCount
                Layout.fillWidth: true
                columns: columnCount
                columnSpacing: 14
                rowSpacing: 14
                Repeater {
                    model: hub.hubModel.portals
                    delegate: PortalCard {
                        page: hub.model // qmllint disable unqualified
                        width: portalGrid.cellWidth // qmllint disable unqualified
                    }
                }
            }
        }
        ColumnLayout {
            objectName: "gamesSection"
            Layout.fillWidth: true
            spacing: 12

            SectionHeading {
                id: gamesHeading
                text: hub.hubModel.gridHeading
                count: hub.hubModel.games.count
            }
            Grid {
                id: gamesGrid
                readonly property int columnCount: hub.columnsFor(width, 256)
                readonly property real cellWidth: (width - 14 * (columnCount - 1)) / columnCount
                visible: hub.hubModel.games.count > 0
                Layout.fillWidth: true
                columns: columnCount
                columnSpacing: 14
                rowSpacing: 14
                Repeater {
                    model: hub.hubModel.games
                    delegate: WebGameCard {
                        page: hub.model // qmllint disable unqualified
                        width: gamesGrid.cellWidth // qmllint disable unqualified
                    }
                }
            }
            CardSurface {
                id: emptyState
                objectName: "emptyState"
                visible: hub.hubModel.games.count === 0
                radius: 14
                Layout.fillWidth: true
                implicitHeight: emptyRow.implicitHeight + 36

                RowLayout {
                    id: emptyRow
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 12
                    SymbolIcon {
                        symbol: "globe"
                        color: TolvaneTheme.secondary
                    }
                    Text {
                        text: "No web games match these filters."
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.secondary
                    }
                    Item { Layout.fillWidth: true }
                    SecondaryGlassButton {
                        objectName: "resetFilters"
                        text: "Reset Filters"
                        onClicked: hub.hubModel.resetFilters()
                    }
                }
            }
        }
        Item {
            Layout.preferredHeight: 16
        }
    }
}
