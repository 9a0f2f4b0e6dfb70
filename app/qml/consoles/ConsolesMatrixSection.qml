pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The consoles tab: the five family sections with their cards, as the header's filter and ready-only switch keep
// them. Each section keeps the full height of its rows, but only the rows the page's scroll shows, and those whose
// shadows fall into sight, have cards.
ColumnLayout {
    id: matrix

    required property var model
    // The tab's top as the page's scroll sees it, and the height of the page's viewport: 0 until the page has placed
    // the tab.
    property real viewTop: 0
    property real viewHeight: 0
    // The width the page lays the tab out to, known before the layout first sizes the tab: the rows are counted
    // from it, so no card is built for a passing narrower width.
    property real laidOutWidth: width
    // A card's height, the same for every console: read from one card kept hidden.
    readonly property real cardHeight: probe.count > 0 ? probe.itemAt(0).implicitHeight : 0

    spacing: 18

    Repeater {
        id: probe
        model: matrix.model.gridSections.length > 0 ? [matrix.model.gridSections[0].cards[0]] : []
        ConsoleCard {
            required property var modelData
            visible: false
            card: modelData
        }
    }
    Repeater {
        model: matrix.model.gridSections
        // A positioner, not a layout: it places the header and the rows again whenever the rows' height changes
        // with the width.
        Column {
            id: section
            required property var modelData
            required property int index
            // Sections are placed one below the other: until the layout has placed this one, where it lies is not
            // known and no card is built.
            readonly property bool placed: matrix.viewHeight > 0 && (index === 0 || y > 0)
            objectName: "section." + modelData.family
            Layout.fillWidth: true
            spacing: 10
            RowLayout {
                spacing: 8
                Text {
                    text: section.modelData.family
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: TolvaneTheme.primary
                }
                CountPill { text: section.modelData.count }
            }
            Item {
                id: cards
                readonly property int count: section.modelData.cards.length
                // As many columns of at least 256 as fit, but no more than there are cards: the cards share the
                // width.
                readonly property int columns: Math.max(1, Math.min(count, Math.floor((matrix.laidOutWidth + 12)
                                                                                      / (256 + 12))))
                readonly property real cardWidth: (matrix.laidOutWidth - 12 * (columns - 1)) / columns
                readonly property real rowPitch: matrix.cardHeight + 12
                readonly property int rows: Math.ceil(count / columns)
                // The rows with a card in the span: from the first reaching into it to the last starting in it.
                readonly property int firstRow: Math.floor(span.top / rowPitch)
                readonly property int endRow: section.placed && span.height > 0
                                              ? Math.ceil((span.top + span.height) / rowPitch) : 0

                width: section.width
                height: rows > 0 ? rows * rowPitch - 12 : 0

                ViewportWindow {
                    id: span
                    viewTop: matrix.viewTop - section.y - cards.y
                    viewHeight: matrix.viewHeight
                    contentHeight: cards.height
                    // A card's shadow falls 32 below it and 12 above it.
                    margin: 32
                }
                // A place for every card; only the places in the span hold one.
                Repeater {
                    model: section.modelData.cards
                    Item {
                        id: place
                        required property var modelData
                        required property int index
                        readonly property int row: Math.floor(index / cards.columns)
                        x: (index % cards.columns) * (cards.cardWidth + 12)
                        y: row * cards.rowPitch
                        width: cards.cardWidth
                        Repeater {
                            model: place.row >= cards.firstRow && place.row < cards.endRow ? 1 : 0
                            ConsoleCard {
                                objectName: "card." + place.modelData.id
                                width: place.width
                                card: place.modelData
                                artworkStore: matrix.model.customArtwork
                                onClicked: matrix.model.activateCard(place.modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
