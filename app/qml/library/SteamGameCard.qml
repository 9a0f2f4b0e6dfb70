import QtQuick
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.Remote

// One Steam game in the grid: the cover with its badges and chips, then the name, the engine, the size and the
// download. A click selects the game.
Item {
    id: card

    required property int appID
    required property string name
    required property string sourceEngine
    required property string sizeText
    required property bool isTunable
    required property bool isSelected
    required property bool isOverridden
    required property string statusBadge
    required property string downloadBadgeText
    required property var downloadProgress
    required property string downloadProgressText
    required property string playtimeText
    required property string achievementText
    required property var achievementPercent
    // Half the gap between cards: the card is drawn inside its cell by this much on every side.
    property real inset: 0
    // The application's offline badges (the store's), for the verdict under the details.
    property var offlineBadges: null
    // The custom artwork store, for the cover menu.
    property var artworkStore: null
    signal selected()

    objectName: "gameCard." + appID
    implicitHeight: 130 + info.implicitHeight + 20 + 2 * inset

    Item {
        anchors.fill: parent
        anchors.margins: card.inset

        CardSurface {
            anchors.fill: parent
            radius: 18
        }
        Item {
            id: coverBlock
            width: parent.width
            height: 130
            clip: true

            GameCoverArt {
                anchors.fill: parent
                topRadius: 18
                appID: card.appID
                title: card.name
                artworkStore: card.artworkStore
            }
            Item {
                anchors.fill: parent
                anchors.margins: 8

                TagPill {
                    objectName: "tunedBadge"
                    visible: card.isTunable
                    text: "Auto-Tuned"
                    symbol: "sparkles"
                    color: TolvaneTheme.white
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.9)
                    weight: Font.DemiBold
                    horizontalPadding: 7
                    verticalPadding: 3
                }
                TagPill {
                    objectName: "statusBadge"
                    anchors.right: parent.right
                    visible: card.statusBadge !== ""
                    text: card.statusBadge === "downloading" ? card.downloadBadgeText : "Running"
                    symbol: card.statusBadge === "downloading" ? "arrow.down.circle.fill" : "circle.fill"
                    color: TolvaneTheme.white
                    fill: card.statusBadge === "downloading" ? TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.92)
                                                             : TolvaneTheme.withAlpha(TolvaneTheme.green, 0.9)
                    weight: Font.DemiBold
                    horizontalPadding: 7
                    verticalPadding: 3
                }
                CoverChip {
                    objectName: "playtimeChip"
                    anchors.bottom: parent.bottom
                    visible: card.playtimeText !== ""
                    symbol: "clock.fill"
                    symbolColor: TolvaneTheme.cyan
                    text: card.playtimeText
                }
                CoverChip {
                    objectName: "achievementChip"
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    visible: card.achievementText !== ""
                    symbol: "trophy.fill"
                    symbolSize: 8.5
                    symbolColor: card.achievementPercent < 50 ? TolvaneTheme.yellow : TolvaneTheme.green
                    text: card.achievementText
                    textSize: 10
                    horizontalPadding: 7
                    spacing: 3
                }
            }
        }
        Column {
            id: info
            anchors.top: coverBlock.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 10
            spacing: 6

            Row {
                width: parent.width
                spacing: 5
                Text {
                    objectName: "gameName"
                    width: parent.width - (overrideDot.visible ? 11 : 0)
                    text: card.name
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                }
                Rectangle {
                    id: overrideDot
                    objectName: "overrideDot"
                    visible: card.isOverridden
                    width: 6
                    height: 6
                    radius: 3
                    color: TolvaneTheme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Row {
                spacing: 6
                TagPill {
                    text: card.sourceEngine
                    visible: card.sourceEngine !== ""
                }
                Text {
                    objectName: "sizeText"
                    visible: card.sizeText !== ""
                    text: card.sizeText
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    color: TolvaneTheme.secondary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            OfflineBadge {
                badges: card.offlineBadges
                appID: card.appID
            }
            Column {
                objectName: "downloadBlock"
                visible: typeof card.downloadProgress === "number"
                width: parent.width
                spacing: 3
                GlassProgressBar {
                    width: parent.width
                    fraction: visible ? card.downloadProgress : 0
                    tint: TolvaneTheme.orange
                    barHeight: 4
                }
                Text {
                    visible: card.downloadProgressText !== ""
                    text: card.downloadProgressText
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: TolvaneTheme.orange
                }
            }
        }
        Rectangle {
            objectName: "selectionRing"
            anchors.fill: parent
            radius: 18
            color: TolvaneTheme.clear
            border.width: 1.75
            border.color: card.isSelected ? TolvaneTheme.accent : TolvaneTheme.clear
        }

        TapHandler {
            onTapped: card.selected()
        }
        CoverMenuArea {
            anchors.fill: parent
            artworkStore: card.artworkStore
            artKey: card.artworkStore ? card.artworkStore.keyForSteamGame(card.appID) : ""
            gameTitle: card.name
        }
    }
}
