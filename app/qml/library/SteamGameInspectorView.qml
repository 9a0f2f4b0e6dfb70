import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.Remote

// The inspector column for the selected Steam game: hero art, title block, the main action, the info card, the
// engine route, the notes, the per-game overrides and the profile diff. Everything it shows comes from the
// inspector's model; everything it does is a store or model operation.
StudioScrollView {
    id: view

    required property var inspector
    required property var operations
    readonly property var game: inspector.game
    readonly property var route: inspector.route
    readonly property var notes: inspector.notes

    objectName: "inspector"

    Column {
        x: 14
        y: 14
        width: view.width - 28
        spacing: 14

        GameHeroArt {
            objectName: "inspectorHero"
            width: parent.width
            height: 140
            cornerRadius: 12
            appID: view.game.appID || 0
            title: view.game.name || ""
            artworkStore: view.operations.customArtwork

            // Dropping a picture on the banner makes it the game's cover.
            ArtworkDropArea {
                objectName: "heroDrop"
                anchors.fill: parent
                artworkStore: view.operations.customArtwork
                artKey: view.game.artKey || ""
            }
            CoverMenuArea {
                anchors.fill: parent
                artworkStore: view.operations.customArtwork
                artKey: view.game.artKey || ""
                gameTitle: view.game.name || ""
            }
            ArtworkUploadOverlayBar {
                objectName: "heroUploadBar"
                visible: !!view.operations.customArtwork && (view.game.artKey || "") !== ""
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 10
                compact: true
                artworkStore: view.operations.customArtwork
                artKey: view.game.artKey || ""
                gameTitle: view.game.name || ""
            }
        }

        Column {
            width: parent.width
            spacing: 8
            Text {
                objectName: "inspectorTitle"
                width: parent.width
                text: view.game.name || ""
                wrapMode: Text.Wrap
                color: TolvaneTheme.primary
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.title3
                font.weight: Font.Bold
                font.letterSpacing: -0.216
            }
            RowLayout {
                width: parent.width
                spacing: 6
                CaptionText {
                    objectName: "inspectorID"
                    text: view.game.idText || ""
                    wrapMode: Text.NoWrap
                }
                CaptionText {
                    objectName: "inspectorSize"
                    visible: text !== ""
                    text: view.game.sizeText || ""
                    wrapMode: Text.NoWrap
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
                OfflineBadge {
                    badges: view.operations.offlineBadges
                    appID: view.game.appID || 0
                }
            }
            Row {
                objectName: "playtimeRow"
                visible: (view.game.playtimeText || "") !== ""
                spacing: 6
                TagPill {
                    objectName: "playtimeCapsule"
                    text: view.game.playtimeText || ""
                    symbol: "clock.fill"
                    color: TolvaneTheme.accent
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.13)
                    weight: Font.DemiBold
                    textSize: TolvaneTheme.textSize.caption
                    horizontalPadding: 9
                    verticalPadding: 4
                }
                CaptionText {
                    objectName: "twoWeeks"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: view.game.twoWeekText || ""
                    textSize: TolvaneTheme.textSize.caption2
                    wrapMode: Text.NoWrap
                }
            }
        }

        InspectorActionArea {
            width: parent.width
            inspector: view.inspector
            operations: view.operations
        }

        InspectorGameInfoCard {
            width: parent.width
            facts: view.inspector.infoCard
        }

        ColumnCard {
            objectName: "routeCard"
            width: parent.width
            CaptionText {
                text: "Engine Route"
                font.weight: Font.DemiBold
            }
            Row {
                spacing: 6
                RouteChip {
                    objectName: "engineChip"
                    label: view.route.engineChip ? view.route.engineChip.label : ""
                    tintName: view.route.engineChip ? view.route.engineChip.tint : "secondary"
                }
                RouteChip {
                    objectName: "backendChip"
                    visible: !!view.route.backendChip
                    label: view.route.backendChip ? view.route.backendChip.label : ""
                    tintName: view.route.backendChip ? view.route.backendChip.tint : "secondary"
                }
            }
            CaptionText {
                objectName: "routeReason"
                width: parent.width
                text: view.route.reason || ""
            }
            Divider {
                width: parent.width
                strength: 0.25
            }
            RowLayout {
                width: parent.width
                CaptionText { text: "Detected .exe" }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "detectedExecutable"
                    text: view.route.detectedExecutable || ""
                    color: TolvaneTheme.primary
                    elide: Text.ElideMiddle
                    Layout.maximumWidth: 180
                    font.family: "monospace"
                    font.pixelSize: TolvaneTheme.textSize.caption
                }
            }
            RowLayout {
                width: parent.width
                CaptionText { text: "Steam Cloud" }
                Item { Layout.fillWidth: true }
                RouteChip {
                    objectName: "cloudBadge"
                    label: view.route.cloudBadge ? view.route.cloudBadge.label : ""
                    tintName: view.route.cloudBadge ? view.route.cloudBadge.tint : "secondary"
                }
            }
        }

        ColumnCard {
            objectName: "notesCard"
            visible: view.notes.shown === true
            width: parent.width
            Column {
                visible: (view.notes.compatibilityNote || "") !== ""
                width: parent.width
                spacing: 3
                SymbolLabel {
                    symbol: "checkmark.seal"
                    text: "Compatibility Note"
                }
                CaptionText {
                    objectName: "compatibilityNote"
                    width: parent.width
                    text: view.notes.compatibilityNote || ""
                }
            }
            Divider {
                visible: view.notes.divider === true
                width: parent.width
            }
            Column {
                visible: (view.notes.offlineNote || "") !== ""
                width: parent.width
                spacing: 3
                SymbolLabel {
                    symbol: "wifi.slash"
                    text: "Offline Behavior"
                }
                CaptionText {
                    objectName: "offlineNote"
                    width: parent.width
                    text: view.notes.offlineNote || ""
                }
            }
        }

        OverrideEditorCard {
            width: parent.width
            inspector: view.inspector
        }

        ProfileDiffCard {
            width: parent.width
            inspector: view.inspector
            operations: view.operations
        }

        Item {
            width: 1
            height: 1
        }
    }
}
