import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.Library
import "HomeMotion.js" as HomeMotion

// The spotlight's hero card: the active entry's hero art with the page dots and the left arrow, and beside it the
// up-next covers, the title, the fact pills, the run hint, the game info button and the primary action. It never
// changes entry by itself; the arrows, dots and covers move the model's stored position.
Item {
    id: carousel

    required property var model
    readonly property var active: model.activeSpotlight
    readonly property int count: model.spotlightItems.count
    property bool reduceMotion: TolvaneTheme.reduceMotion

    // The entry whose art the stage shows; it follows the active entry, crossfading unless motion is reduced.
    readonly property int activeAppID: active.appID || 0
    property int heroAppID: 0

    objectName: "spotlightCarousel"
    implicitHeight: 344

    onActiveAppIDChanged: {
        const leaving = heroAppID
        heroAppID = activeAppID
        if (reduceMotion || leaving === 0 || leaving === activeAppID) {
            crossfade.complete()
            return
        }
        leavingHero.appID = leaving
        crossfade.restart()
    }

    Component.onCompleted: heroAppID = activeAppID

    function tint(name) { return TolvaneTheme.tint(name) }

    HeroGlassSurface {
        anchors.fill: parent
        radius: 22
    }
    Item {
        id: card
        anchors.fill: parent
        clip: true

        Item {
            id: stage
            width: parent.width - panel.width
            height: parent.height

            // The art of the entry the stage showed before, only while it fades out as the new entry's art fades in.
            Loader {
                id: leavingHero
                objectName: "leavingHero"
                property int appID: 0
                anchors.fill: parent
                active: appID !== 0
                sourceComponent: GameHeroArt {
                    cornerRadius: 0
                    appID: leavingHero.appID // qmllint disable unqualified
                    artworkStore: carousel.model.customArtwork // qmllint disable unqualified
                }
            }
            GameHeroArt {
                id: hero
                objectName: "spotlightHero"
                anchors.fill: parent
                cornerRadius: 0
                appID: carousel.heroAppID
                title: carousel.active.title || ""
                artworkStore: carousel.model.customArtwork
            }
            ParallelAnimation {
                id: crossfade
                onFinished: leavingHero.appID = 0
                NumberAnimation { target: leavingHero; property: "opacity"; from: 1; to: 0; duration: HomeMotion.spotlight; easing.type: Easing.OutQuad }
                NumberAnimation { target: hero; property: "opacity"; from: 0; to: 1; duration: HomeMotion.spotlight; easing.type: Easing.OutQuad }
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: TolvaneTheme.clear }
                    GradientStop { position: TolvaneTheme.darkScheme ? 0.33 : 0.5; color: TolvaneTheme.clear }
                    GradientStop { position: TolvaneTheme.darkScheme ? 0.67 : 0.75; color: TolvaneTheme.withAlpha(TolvaneTheme.windowBackground, TolvaneTheme.darkScheme ? 0.62 : 0.55) }
                    GradientStop { position: 1; color: TolvaneTheme.withAlpha(TolvaneTheme.windowBackground, TolvaneTheme.darkScheme ? 0.96 : 0.92) }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 64
                gradient: Gradient {
                    GradientStop { position: 0; color: TolvaneTheme.clear }
                    GradientStop { position: 1; color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.55) }
                }
            }
            CarouselArrowButton {
                visible: carousel.count >= 2
                previous: true
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                onClicked: carousel.model.stepSpotlight(-1)
            }
            Row {
                objectName: "pageDots"
                visible: carousel.count >= 2
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 14
                spacing: 6
                Repeater {
                    model: carousel.count
                    Rectangle {
                        required property int index
                        readonly property bool current: index === carousel.model.activeSpotlightPosition // qmllint disable unqualified
                        width: current ? 22 : 6
                        height: 4
                        radius: 2
                        color: current ? TolvaneTheme.white : TolvaneTheme.withAlpha(TolvaneTheme.white, 0.36)
                        Behavior on width { NumberAnimation { duration: HomeMotion.duration(HomeMotion.spotlight, carousel.reduceMotion); easing.type: Easing.OutQuad } } // qmllint disable unqualified
                        TapHandler { onTapped: carousel.model.spotlightIndex = parent.index } // qmllint disable unqualified
                    }
                }
            }
        }

        Item {
            id: panel
            anchors.right: parent.right
            width: 420
            height: parent.height

            Column {
                x: 16
                y: 20
                width: parent.width - 16 - 42
                spacing: 14

                Row {
                    objectName: "upNext"
                    visible: carousel.count >= 2
                    spacing: 10
                    Repeater {
                        model: carousel.model.upNext
                        Item {
                            id: thumb
                            required property var modelData
                            width: 88
                            height: 48
                            opacity: modelData.current ? 1 : 0.72
                            GameCoverArt {
                                anchors.fill: parent
                                appID: thumb.modelData.appID
                                title: thumb.modelData.title
                                artworkStore: carousel.model.customArtwork // qmllint disable unqualified
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 10
                                color: TolvaneTheme.clear
                                border.width: thumb.modelData.current ? 1.8 : 1
                                border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, thumb.modelData.current ? 0.85 : 0.14)
                            }
                            HoverHandler { id: thumbHover }
                            ToolTip.visible: thumbHover.hovered
                            ToolTip.text: thumb.modelData.title
                            TapHandler { onTapped: carousel.model.spotlightIndex = thumb.modelData.position } // qmllint disable unqualified
                        }
                    }
                }
                Text {
                    objectName: "spotlightTitle"
                    width: parent.width
                    text: carousel.active.title || ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 23
                    font.weight: Font.Bold
                    font.letterSpacing: -0.276
                    color: TolvaneTheme.primary
                }
                Flow {
                    width: parent.width
                    spacing: 7
                    Rectangle {
                        id: scorePill
                        objectName: "scorePill"
                        readonly property color tint: carousel.tint(carousel.active.scoreTint || "green")
                        width: scoreRow.implicitWidth + 20
                        height: scoreRow.implicitHeight + 11
                        radius: 8
                        color: TolvaneTheme.withAlpha(tint, 0.11)
                        border.width: 1
                        border.color: TolvaneTheme.withAlpha(tint, 0.24)
                        Row {
                            id: scoreRow
                            anchors.centerIn: parent
                            spacing: 5
                            Rectangle { width: 6; height: 6; radius: 3; color: scorePill.tint; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: carousel.active.scoreCaption || ""; font.pixelSize: 11; font.weight: Font.Medium; color: TolvaneTheme.secondary }
                            Text { text: "\u00B7"; font.pixelSize: 11; font.weight: Font.DemiBold; color: TolvaneTheme.tertiary }
                            Text { text: carousel.active.scoreMetric || ""; font.pixelSize: 12; font.weight: Font.Bold; color: scorePill.tint }
                        }
                    }
                    TagPill {
                        text: carousel.active.platformLabel || ""
                        textSize: 11
                        horizontalPadding: 9
                        verticalPadding: 5.5
                        fill: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                    }
                    TagPill {
                        text: carousel.active.engineTag || ""
                        textSize: 11
                        horizontalPadding: 9
                        verticalPadding: 5.5
                        fill: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                    }
                    TagPill {
                        objectName: "playModeBadge"
                        visible: (carousel.active.coopBadge || "") !== ""
                        text: carousel.active.coopBadge || ""
                        symbol: carousel.active.coopBadgeIsCoop ? "person.2.wave.2.fill"
                              : carousel.active.coopBadgeIsMultiplayer ? "person.2.fill" : "person.fill"
                        textSize: 11
                        weight: Font.DemiBold
                        horizontalPadding: 9
                        verticalPadding: 5.5
                        color: carousel.active.coopBadgeIsCoop ? TolvaneTheme.green : TolvaneTheme.secondary
                        fill: carousel.active.coopBadgeIsCoop ? TolvaneTheme.withAlpha(TolvaneTheme.green, 0.12)
                                                              : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                    }
                    InfoPointButton {
                        title: carousel.active.title || ""
                        message: carousel.active.summaryText || ""
                        symbol: "info.circle"
                        iconSize: 12
                    }
                }
            }
            Row {
                objectName: "actionRow"
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                width: parent.width - 16 - 42
                spacing: 8
                Row {
                    width: parent.width - info.width - primary.width - 16
                    spacing: 5
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    SymbolIcon {
                        symbol: carousel.active.footerSymbol || "sparkles"
                        size: 12.5
                        color: carousel.tint(carousel.active.footerTint || "secondary")
                    }
                    Text {
                        objectName: "footerHint"
                        width: parent.width - 20
                        text: carousel.active.footerHint || ""
                        elide: Text.ElideRight
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.caption
                        font.weight: Font.Medium
                        color: TolvaneTheme.secondary
                    }
                }
                RoundIconButton {
                    id: info
                    objectName: "fullGameInfo"
                    side: 32
                    symbol: "info.circle"
                    symbolSize: 13.5
                    symbolColor: TolvaneTheme.secondary
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
                    rim: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
                    tooltip: "Full Game Info"
                    accessibleName: "Game Info for " + (carousel.active.title || "")
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: carousel.model.inspectActiveSpotlight()
                }
                SpotlightPrimaryButton {
                    id: primary
                    action: carousel.active.primaryAction || "getOnSteam"
                    title: carousel.active.primaryTitle || ""
                    symbol: carousel.active.primarySymbol || ""
                    enabled: carousel.active.primaryEnabled !== false
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: carousel.model.runSpotlightPrimary()
                }
            }
            CarouselArrowButton {
                visible: carousel.count >= 2
                previous: false
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                onClicked: carousel.model.stepSpotlight(1)
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: TolvaneTheme.clear
        border.width: 1
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.white, TolvaneTheme.darkScheme ? 0.16 : 0.5)
    }
    CoverMenuArea {
        anchors.fill: parent
        artworkStore: carousel.model.customArtwork
        artKey: carousel.active.gameKey || ""
        gameTitle: carousel.active.title || ""
    }
}
