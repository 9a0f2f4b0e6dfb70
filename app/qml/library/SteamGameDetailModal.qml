import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.Remote

// The detail sheet of one Steam game: the hero with its review, Metacritic and play-time pills, the title and
// subtitle; then the action row, the play modes, the achievements, the game information and the notes. Everything
// it shows comes from the detail model; every action is an operation of `actions`, which runs the store's. Play
// closes the sheet, Stop keeps it.
Item {
    id: modal

    required property var detail
    required property var actions
    readonly property var facts: detail.facts
    signal closeRequested()

    objectName: "detailModal"
    width: 720
    height: 590

    StudioCanvasBackground { anchors.fill: parent }
    // Clicks on the sheet stay on it.
    MouseArea { anchors.fill: parent }

    Item {
        id: hero
        width: parent.width
        height: 204
        clip: true

        GameHeroArt {
            anchors.fill: parent
            cornerRadius: 0
            appID: modal.facts.appID || 0
            title: modal.facts.title || ""
            artworkStore: modal.actions.customArtwork
        }
        // Dropping a picture on the banner makes it the game's cover.
        ArtworkDropArea {
            objectName: "heroDrop"
            anchors.fill: parent
            artworkStore: modal.actions.customArtwork
            artKey: modal.facts.artKey || ""
        }
        CoverMenuArea {
            anchors.fill: parent
            artworkStore: modal.actions.customArtwork
            artKey: modal.facts.artKey || ""
            gameTitle: modal.facts.title || ""
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: TolvaneTheme.clear }
                GradientStop { position: 1; color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.82) }
            }
        }
        RowLayout {
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 8
            HeroPill {
                objectName: "reviewPill"
                visible: !!modal.facts.review
                symbol: "hand.thumbsup.fill"
                text: modal.facts.review ? modal.facts.review.label : ""
                fill: TolvaneTheme.withAlpha(TolvaneTheme[modal.facts.review ? modal.facts.review.tint : "secondary"], 0.85)
            }
            HeroPill {
                objectName: "metacriticPill"
                visible: text !== ""
                text: modal.facts.metacriticText || ""
                bordered: true
            }
            HeroPill {
                objectName: "playtimePill"
                visible: text !== ""
                symbol: "clock.fill"
                symbolColor: TolvaneTheme.cyan
                text: modal.facts.playtimeText || ""
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                id: closeButton
                objectName: "closeButton"
                width: 28
                height: 28
                radius: 14
                color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.55)
                Accessible.role: Accessible.Button
                Accessible.name: "Close Game Details"
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    size: TolvaneTheme.textSize.caption
                    font.weight: Font.Bold
                    color: TolvaneTheme.white
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: modal.closeRequested()
                }
            }
        }
        // The bottom row: the title block, then the upload bar.
        RowLayout {
            x: 18
            width: parent.width - 36
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            spacing: 12
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                Layout.rightMargin: 8
                spacing: 4
                Text {
                    objectName: "detailTitle"
                    width: parent.width
                    text: modal.facts.title || ""
                    color: TolvaneTheme.white
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.title
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "detailSubtitle"
                    width: parent.width
                    text: modal.facts.subtitle || ""
                    color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.85)
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    font.weight: Font.Medium
                }
            }
            ArtworkUploadOverlayBar {
                objectName: "heroUploadBar"
                Layout.alignment: Qt.AlignBottom
                visible: !!modal.actions.customArtwork && (modal.facts.artKey || "") !== ""
                artworkStore: modal.actions.customArtwork
                artKey: modal.facts.artKey || ""
                gameTitle: modal.facts.title || ""
            }
        }
    }

    StudioScrollView {
        id: content
        y: hero.height
        width: parent.width
        height: parent.height - hero.height

        Column {
            x: 18
            y: 18
            width: content.width - 36
            spacing: 14

            RowLayout {
                width: parent.width
                spacing: 8
                DestructiveGlassButton {
                    objectName: "detailStop"
                    visible: modal.facts.primaryAction === "stop"
                    contentItem: SymbolLabel {
                        symbol: "stop.fill"
                        text: "Stop Game"
                        textSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.white
                    }
                    onClicked: modal.actions.stopRunningGameFromView()
                }
                ProminentGlassButton {
                    objectName: "detailPlay"
                    visible: modal.facts.primaryAction === "play"
                    contentItem: SymbolLabel {
                        symbol: "play.fill"
                        text: "Play"
                        textSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.white
                    }
                    onClicked: {
                        modal.actions.playGameValue(modal.facts.appID, true)
                        modal.closeRequested()
                    }
                }
                ProminentGlassButton {
                    objectName: "detailInstall"
                    visible: modal.facts.primaryAction === "install"
                    contentItem: SymbolLabel {
                        symbol: "arrow.down.circle.fill"
                        text: "Install via Steam"
                        textSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.white
                    }
                    onClicked: modal.actions.installFromSteamStoreValue(modal.facts.appID, modal.facts.title)
                }
                SecondaryGlassButton {
                    objectName: "detailStore"
                    contentItem: SymbolLabel {
                        symbol: "bag"
                        text: "Steam Store"
                        weight: Font.Medium
                    }
                    onClicked: modal.actions.openInSteamStoreValue(modal.facts.appID)
                }
                SecondaryGlassButton {
                    objectName: "detailFolder"
                    visible: modal.facts.showsFolder === true
                    contentItem: SymbolLabel {
                        symbol: "folder"
                        text: "Folder"
                        weight: Font.Medium
                    }
                    onClicked: modal.detail.revealFolder()
                }
                SecondaryGlassButton {
                    objectName: "detailSave"
                    contentItem: SymbolLabel {
                        symbol: modal.facts.saved ? "bookmark.fill" : "bookmark"
                        text: modal.facts.saved ? "Saved" : "Save"
                        weight: Font.Medium
                    }
                    onClicked: modal.actions.toggleSavedKey(modal.facts.artKey)
                }
                Item { Layout.fillWidth: true }
                OfflineBadge {
                    badges: modal.actions.offlineBadges
                    appID: modal.facts.appID || 0
                }
            }

            ColumnCard {
                padding: 14
                radius: 14
                objectName: "playModesCard"
                width: parent.width
                spacing: 10
                RowLayout {
                    width: parent.width
                    spacing: 8
                    SymbolLabel {
                        symbol: "person.2.wave.2.fill"
                        text: "Play Modes, Co-op & Features"
                        textSize: TolvaneTheme.textSize.headline
                    }
                    TagPill {
                        objectName: "coopSupported"
                        visible: modal.facts.coopSupported === true
                        text: "Co-op Supported"
                        color: TolvaneTheme.green
                        fill: TolvaneTheme.withAlpha(TolvaneTheme.green, 0.14)
                        weight: Font.Bold
                        horizontalPadding: 8
                        verticalPadding: 3
                    }
                    Item { Layout.fillWidth: true }
                }
                PillFlow {
                    width: parent.width
                    spacing: 6
                    lineSpacing: 6
                    pills: modal.facts.pills || []
                }
            }

            ColumnCard {
                padding: 14
                radius: 14
                id: achievementsCard
                objectName: "achievementsCard"
                visible: !!modal.facts.achievements
                readonly property var progress: modal.facts.achievements || ({})
                width: parent.width
                spacing: 10
                RowLayout {
                    width: parent.width
                    spacing: 8
                    SymbolLabel {
                        symbol: "trophy.fill"
                        text: "Completion & Achievements"
                        textSize: TolvaneTheme.textSize.headline
                    }
                    Item { Layout.fillWidth: true }
                    CaptionText {
                        text: achievementsCard.progress.countText || ""
                        font.weight: Font.Medium
                    }
                    CaptionText {
                        text: achievementsCard.progress.percentText || ""
                        textSize: TolvaneTheme.textSize.callout
                        font.weight: Font.Bold
                        color: TolvaneTheme[achievementsCard.progress.percentTint || "secondary"]
                    }
                }
                GlassProgressBar {
                    width: parent.width
                    fraction: achievementsCard.progress.fraction || 0
                    tint: TolvaneTheme[achievementsCard.progress.barTint || "accent"]
                }
                PillFlow {
                    objectName: "achievementPills"
                    visible: (achievementsCard.progress.pills || []).length > 0
                    width: parent.width
                    pills: achievementsCard.progress.pills || []
                }
            }

            ColumnCard {
                padding: 14
                radius: 14
                objectName: "informationCard"
                width: parent.width
                Text {
                    text: "Game Information"
                    color: TolvaneTheme.primary
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.headline
                    font.weight: Font.DemiBold
                }
                FactRows {
                    width: parent.width
                    rows: modal.facts.facts || []
                    labelWidth: 132
                    rowSpacing: 10
                    spacing: 8
                    textSize: TolvaneTheme.textSize.caption
                }
            }

            ColumnCard {
                padding: 14
                radius: 14
                objectName: "detailNotesCard"
                visible: (modal.facts.compatibilityNote || "") !== ""
                width: parent.width
                spacing: 6
                SymbolLabel {
                    symbol: "checkmark.seal.fill"
                    text: UserText.platformWording("Apple Silicon & Mac Notes")
                    color: TolvaneTheme.secondary
                }
                CaptionText {
                    width: parent.width
                    text: modal.facts.compatibilityNote || ""
                }
                Divider {
                    visible: (modal.facts.offlineNote || "") !== ""
                    width: parent.width
                    strength: 0.2
                }
                SymbolLabel {
                    visible: (modal.facts.offlineNote || "") !== ""
                    symbol: "wifi.slash"
                    text: "Offline Behavior"
                    color: TolvaneTheme.secondary
                }
                CaptionText {
                    objectName: "detailOfflineNote"
                    visible: text !== ""
                    width: parent.width
                    text: modal.facts.offlineNote || ""
                }
            }

            Item {
                width: 1
                height: 4
            }
        }
    }
}
