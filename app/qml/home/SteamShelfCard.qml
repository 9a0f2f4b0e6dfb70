import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design
import Tolvane.Artwork
import "HomeMotion.js" as HomeMotion

// A Steam or catalogue game in the shelf's grid: the cover with its play time, save button, status icon,
// achievement badge and (while hovered) the upload, details and primary buttons, then the title and the size or
// platform. A tap runs the model's tap action; the pointer sets the page's hovered card.
Item {
    id: card

    required property int index
    required property int appID
    required property string title
    required property string gameKey
    required property string hoverKey
    required property string playtimeText
    required property int rank
    required property bool isTopRank
    required property bool isSaved
    required property string statusSymbol
    required property string statusTint
    required property bool statusWhite
    required property string achievementText
    required property var achievementPercent
    required property string cardPrimarySymbol
    required property string sizeText
    required property string platformLabel

    property var page: null
    readonly property bool hovered: page !== null && page.hoveredCardID === hoverKey
    readonly property bool reduceMotion: page !== null ? page.reduceMotion : TolvaneTheme.reduceMotion
    readonly property var artworkStore: page !== null ? page.model.customArtwork : null

    objectName: "steamCard." + appID
    implicitHeight: 176 + 8 + info.implicitHeight

    Item {
        id: art
        width: parent.width
        height: 176
        scale: card.hovered && !card.reduceMotion ? 1.02 : 1
        Behavior on scale { enabled: !card.reduceMotion; NumberAnimation { duration: HomeMotion.hover; easing.type: Easing.OutQuad } }

        Rectangle {
            width: parent.width
            height: parent.height
            y: card.hovered ? 6 : 3
            radius: 16
            color: TolvaneTheme.withAlpha(TolvaneTheme.black, card.hovered ? 0.28 : 0.14)
            Behavior on y { enabled: !card.reduceMotion; NumberAnimation { duration: HomeMotion.hover; easing.type: Easing.OutQuad } }
            Behavior on color { enabled: !card.reduceMotion; ColorAnimation { duration: HomeMotion.hover; easing.type: Easing.OutQuad } }
        }
        GameCoverArt {
            anchors.fill: parent
            topRadius: 16
            appID: card.appID
            title: card.title
            artworkStore: card.artworkStore
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: TolvaneTheme.clear }
                GradientStop { position: 0.5; color: TolvaneTheme.clear }
                GradientStop { position: 1; color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.58) }
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: card.page.model.tapShelfEntry(card.index)
        }
        CoverMenuArea {
            anchors.fill: parent
            artworkStore: card.artworkStore
            artKey: card.gameKey
            gameTitle: card.title
        }
        HoverHandler {
            onHoveredChanged: hovered ? card.page.hoveredCardID = card.hoverKey
                                      : card.page.hoveredCardID = card.page.model.hoverAfterLeaving(card.page.hoveredCardID, card.hoverKey)
        }
        Row {
            objectName: "topStrip"
            x: 10
            y: 10
            width: parent.width - 20
            visible: card.playtimeText !== "" || card.hovered || card.isSaved
            Rectangle {
                objectName: "playtimeBadge"
                visible: card.playtimeText !== ""
                width: badgeRow.implicitWidth + 18
                height: badgeRow.implicitHeight + 9
                radius: height / 2
                color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.66)
                border.width: 0.75
                border.color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.2)
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 5
                    Text {
                        objectName: "rankText"
                        visible: card.rank > 0
                        text: "#" + card.rank
                        font.pixelSize: 11
                        font.weight: Font.Black
                        color: card.isTopRank ? TolvaneTheme.yellow : TolvaneTheme.withAlpha(TolvaneTheme.white, 0.85)
                    }
                    SymbolIcon { symbol: "clock.fill"; size: 9.5; color: TolvaneTheme.cyan }
                    Text {
                        text: card.playtimeText
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: TolvaneTheme.white
                    }
                }
            }
        }
        RoundIconButton {
            objectName: "saveButton"
            readonly property bool shown: card.hovered || card.isSaved
            opacity: shown ? 1 : 0
            visible: shown || opacity > 0
            Behavior on opacity { enabled: !card.reduceMotion; NumberAnimation { duration: HomeMotion.hover; easing.type: Easing.OutQuad } }
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            side: 26
            symbol: card.isSaved ? "bookmark.fill" : "bookmark"
            symbolSize: 10.5
            symbolColor: card.isSaved ? TolvaneTheme.yellow : TolvaneTheme.withAlpha(TolvaneTheme.white, 0.9)
            fill: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.56)
            rim: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.18)
            tooltip: card.isSaved ? "Remove from Saved" : "Save to Favorites"
            accessibleName: card.isSaved ? "Remove " + card.title + " from saved" : "Save " + card.title
            onClicked: card.page.model.toggleSavedKey(card.gameKey)
        }
        Row {
            objectName: "statusStrip"
            x: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            width: parent.width - 20
            spacing: 6
            RoundIconButton {
                objectName: "statusIcon"
                side: 24
                symbol: card.statusSymbol
                symbolColor: card.statusWhite ? TolvaneTheme.withAlpha(TolvaneTheme.white, 0.92) : TolvaneTheme.tint(card.statusTint)
                fill: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.45)
                rim: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16)
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                objectName: "achievementBadge"
                visible: card.achievementText !== ""
                width: achievementRow.implicitWidth + 14
                height: achievementRow.implicitHeight + 7
                radius: height / 2
                color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.62)
                border.width: 0.75
                border.color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16)
                anchors.verticalCenter: parent.verticalCenter
                Row {
                    id: achievementRow
                    anchors.centerIn: parent
                    spacing: 3
                    SymbolIcon { symbol: "trophy.fill"; size: 8.5; color: card.achievementPercent < 50 ? TolvaneTheme.yellow : TolvaneTheme.green }
                    Text { text: card.achievementText; font.pixelSize: 10; font.weight: Font.Bold; color: TolvaneTheme.white }
                }
            }
        }
        HoverReveal {
            objectName: "hoverActions"
            shown: card.hovered
            reduceMotion: card.reduceMotion
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 6
            RoundIconButton {
                symbol: "photo.badge.plus"
                symbolSize: 11.5
                tooltip: "Upload Custom Image for " + card.title
                accessibleName: "Upload custom image for " + card.title
                anchors.verticalCenter: parent.verticalCenter
                onClicked: card.page.chooseCover(card.gameKey, card.title, "", "")
            }
            RoundIconButton {
                objectName: "detailsButton"
                symbol: "info.circle.fill"
                tooltip: "Full Game Info, Co-op, Reviews & Languages"
                accessibleName: "Game details for " + card.title
                anchors.verticalCenter: parent.verticalCenter
                onClicked: card.page.model.inspectShelfEntry(card.index)
            }
            RoundIconButton {
                objectName: "cardPrimary"
                side: 30
                symbol: card.cardPrimarySymbol
                symbolColor: TolvaneTheme.black
                fill: TolvaneTheme.white
                rim: TolvaneTheme.clear
                anchors.verticalCenter: parent.verticalCenter
                onClicked: card.page.model.runCardPrimary(card.index)
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: TolvaneTheme.clear
            border.width: card.hovered ? 1.4 : 1
            border.color: card.hovered ? TolvaneTheme.withAlpha(TolvaneTheme.white, 0.34) : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
            Behavior on border.width { enabled: !card.reduceMotion; NumberAnimation { duration: HomeMotion.hover; easing.type: Easing.OutQuad } }
            Behavior on border.color { enabled: !card.reduceMotion; ColorAnimation { duration: HomeMotion.hover; easing.type: Easing.OutQuad } }
        }
    }
    Row {
        id: info
        anchors.top: art.bottom
        anchors.topMargin: 8
        x: 2
        width: parent.width - 4
        spacing: 6
        Text {
            width: parent.width - detail.implicitWidth - 10
            text: card.title
            elide: Text.ElideRight
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: TolvaneTheme.primary
        }
        Text {
            id: detail
            text: card.sizeText !== "" ? card.sizeText : card.platformLabel
            font.pixelSize: TolvaneTheme.textSize.caption2
            color: TolvaneTheme.secondary
            anchors.baseline: parent.children[0].baseline
        }
    }
    // Tab reaches the card, and Space or Return opens it as a click on its cover does.
    activeFocusOnTab: true
    Keys.onSpacePressed: card.page.model.tapShelfEntry(card.index)
    Keys.onReturnPressed: card.page.model.tapShelfEntry(card.index)
    FocusRing {
        shown: card.activeFocus
        controlRadius: 16
    }
}
