import QtQuick
import Tolvane.Design
import Tolvane.Artwork
import "HomeMotion.js" as HomeMotion

// An imported game in the shelf's grid: its cover with the status and type badges, the progress chip, the save
// button and (while hovered or running) the upload, details and play or stop buttons, then the title with its play
// time or kind. A tap on the cover opens the detail sheet; the pointer sets the page's hovered card.
Item {
    id: card

    required property string gameID
    required property string title
    required property string gameKey
    required property string hoverKey
    required property string kindSymbol
    required property string badgeText
    required property string kindCaption
    required property string playtimeText
    required property bool isRunning
    required property bool isSaved
    required property string targetPath
    required property string workingDirectory
    required property string progressText
    required property var progressPercent

    property var page: null
    readonly property bool hovered: page !== null && page.hoveredCardID === hoverKey
    readonly property bool reduceMotion: page !== null ? page.reduceMotion : TolvaneTheme.reduceMotion
    readonly property var pageModel: page !== null ? page.model : null

    objectName: "importedCard." + title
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
        LocalGameCoverArt {
            anchors.fill: parent
            targetPath: card.targetPath
            workingDirectory: card.workingDirectory
            title: card.title
            fallbackSymbol: card.kindSymbol
            cornerRadius: 16
            artworkStore: card.pageModel ? card.pageModel.customArtwork : null
            coverLoader: card.pageModel ? card.pageModel.localCovers : null
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: TolvaneTheme.clear }
                GradientStop { position: 0.5; color: TolvaneTheme.clear }
                GradientStop { position: 1; color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.6) }
            }
        }
        CoverMenuArea {
            anchors.fill: parent
            artworkStore: card.pageModel ? card.pageModel.customArtwork : null
            artKey: card.gameKey
            gameTitle: card.title
            localTargetPath: card.targetPath
            localWorkingDir: card.workingDirectory
        }
        TapHandler {
            objectName: "detailsTap"
            onTapped: card.page.model.localDetail.gameID = card.gameID
        }
        HoverHandler {
            onHoveredChanged: hovered ? card.page.hoveredCardID = card.hoverKey
                                      : card.page.hoveredCardID = card.page.model.hoverAfterLeaving(card.page.hoveredCardID, card.hoverKey)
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
            onClicked: card.pageModel.toggleSavedKey(card.gameKey)
        }
        Row {
            id: statusStrip
            objectName: "statusStrip"
            x: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            spacing: 6
            RoundIconButton {
                id: statusBadge
                objectName: "statusBadge"
                side: 24
                symbol: card.isRunning ? "play.circle.fill" : "checkmark.circle.fill"
                symbolColor: TolvaneTheme.green
                fill: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.45)
                rim: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16)
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                objectName: "typeBadge"
                // A long system name is cut to the room the cover leaves beside the other badges.
                readonly property real room: statusStrip.parent.width - 2 * statusStrip.x - statusBadge.width
                                             - statusStrip.spacing
                                             - (progressChip.visible ? progressChip.width + statusStrip.spacing : 0)
                width: Math.max(0, Math.min(typeText.implicitWidth + 14, room))
                height: typeText.implicitHeight + 7
                radius: height / 2
                color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.45)
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    id: typeText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 14)
                    elide: Text.ElideRight
                    text: card.badgeText
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.92)
                }
            }
            Rectangle {
                id: progressChip
                objectName: "progressChip"
                visible: card.progressText !== ""
                width: progressRow.implicitWidth + 14
                height: progressRow.implicitHeight + 7
                radius: height / 2
                color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.58)
                border.width: 0.75
                border.color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16)
                anchors.verticalCenter: parent.verticalCenter
                Row {
                    id: progressRow
                    anchors.centerIn: parent
                    spacing: 3
                    SymbolIcon { symbol: "trophy.fill"; size: 8.5; color: card.progressPercent < 50 ? TolvaneTheme.yellow : TolvaneTheme.green }
                    Text { text: card.progressText; font.pixelSize: 10; font.weight: Font.Bold; color: TolvaneTheme.white }
                }
            }
        }
        HoverReveal {
            objectName: "actionButtons"
            shown: card.hovered || card.isRunning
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
                onClicked: card.page.chooseCover(card.gameKey, card.title, card.targetPath, card.workingDirectory)
            }
            RoundIconButton {
                objectName: "detailsButton"
                symbol: "info.circle.fill"
                tooltip: "Full Game Info, Icons & Assets"
                accessibleName: "Game details for " + card.title
                anchors.verticalCenter: parent.verticalCenter
                onClicked: card.page.model.localDetail.gameID = card.gameID
            }
            RoundIconButton {
                objectName: "playOrStop"
                side: 30
                symbol: card.isRunning ? "stop.fill" : "play.fill"
                symbolColor: card.isRunning ? TolvaneTheme.white : TolvaneTheme.black
                fill: card.isRunning ? TolvaneTheme.red : TolvaneTheme.white
                rim: TolvaneTheme.clear
                anchors.verticalCenter: parent.verticalCenter
                onClicked: card.isRunning ? card.pageModel.stopRunningGameFromView() : card.pageModel.launchImportedGameWithID(card.gameID)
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
            width: parent.width - tail.implicitWidth - 10
            text: card.title
            elide: Text.ElideRight
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: TolvaneTheme.primary
        }
        SymbolLabel {
            id: tail
            objectName: "kindOrPlaytime"
            symbol: card.playtimeText !== "" ? "clock.fill" : ""
            text: card.playtimeText !== "" ? card.playtimeText : card.kindCaption
            textSize: TolvaneTheme.textSize.caption2
            symbolSize: 9
            weight: card.playtimeText !== "" ? Font.DemiBold : Font.Normal
            color: card.playtimeText !== "" ? TolvaneTheme.accent : TolvaneTheme.secondary
        }
    }
    // Tab reaches the card, and Space or Return opens its detail sheet as a click does.
    activeFocusOnTab: true
    Keys.onSpacePressed: card.page.model.localDetail.gameID = card.gameID
    Keys.onReturnPressed: card.page.model.localDetail.gameID = card.gameID
    FocusRing {
        shown: card.activeFocus
        controlRadius: 16
    }
}
