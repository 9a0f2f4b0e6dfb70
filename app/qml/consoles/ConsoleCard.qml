import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design
import Tolvane.Artwork

// One console of the grid: the user's own cover when there is one, its name and state, the core that runs it and
// the one action that suits it. A picture dropped on the card becomes its cover; its context menu changes or
// clears the cover.
T.AbstractButton {
    id: tile

    required property var card
    // The custom artwork store; its revision redraws the cover when one is installed or removed anywhere.
    property var artworkStore: null
    readonly property bool ready: card.ready
    readonly property real revision: tile.artworkStore ? tile.artworkStore.revision : 0
    readonly property bool hasCover: !!tile.artworkStore
                                     && tile.artworkStore.hasCustomImageFor(tile.card.artKey, tile.revision)

    implicitHeight: row.implicitHeight + 24
    // No hover look: the window's hover pass, run with every frame of the stage, passes the cards by.
    hoverEnabled: false
    Accessible.role: Accessible.Button
    Accessible.name: tile.card.title

    background: CardSurface { radius: 12 }
    contentItem: Item {
        RowLayout {
            id: row
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Item {
                objectName: "customCover"
                visible: tile.hasCover
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                ArtPicture {
                    objectName: "coverPicture"
                    anchors.fill: parent
                    radius: 8
                    crop: true
                    source: tile.hasCover ? "image://tolvaneart/custom?key=" + encodeURIComponent(tile.card.artKey)
                                            + "&revision=" + tile.revision
                                          : ""
                }
                GlassShape {
                    anchors.fill: parent
                    radius: 8
                    strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.12))]
                    strokeWidth: 0.75
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 7
                RowLayout {
                    spacing: 8
                    Text {
                        Layout.fillWidth: true
                        text: tile.card.title
                        elide: Text.ElideRight
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.callout
                        font.weight: Font.DemiBold
                        color: TolvaneTheme.primary
                    }
                    GlassPillBadge {
                        text: tile.ready ? "READY" : "PLUG-IN"
                        tint: tile.ready ? TolvaneTheme.green : TolvaneTheme.orange
                        horizontalPadding: 7
                        verticalPadding: 2.5
                        fillOpacity: 0.15
                        strokeOpacity: 0
                    }
                }
                RowLayout {
                    spacing: 6
                    SymbolIcon {
                        symbol: tile.ready ? "checkmark.seal.fill" : "puzzlepiece.extension"
                        size: 10
                        color: tile.ready ? TolvaneTheme.green : TolvaneTheme.secondary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: tile.card.subtitle
                        elide: Text.ElideRight
                        font.family: "monospace"
                        font.pixelSize: TolvaneTheme.textSize.caption2
                        color: TolvaneTheme.secondary
                    }
                    Text {
                        objectName: "actionWord"
                        text: tile.card.actionWord
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: 10
                        font.weight: tile.card.accentAction ? Font.DemiBold : Font.Medium
                        color: tile.card.accentAction ? TolvaneTheme.accent : TolvaneTheme.secondary
                    }
                }
            }
        }
    }

    ArtworkDropArea {
        objectName: "coverDrop"
        anchors.fill: parent
        artworkStore: tile.artworkStore
        artKey: tile.card.artKey
        imagesOnly: true
    }
    CoverMenuArea {
        objectName: "coverMenuArea"
        anchors.fill: parent
        artworkStore: tile.artworkStore
        artKey: tile.card.artKey
        gameTitle: tile.card.title
    }

    FocusRing {
        shown: tile.visualFocus
        controlRadius: 12
    }
}
