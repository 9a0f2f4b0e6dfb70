import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork

// A web game of the hub: the cover with its badges, saved toggle, cover upload, status, play time and controls,
// then the title row and the Play, full-screen and (for the user's own) remove buttons. A dropped picture or the
// right-click menu sets its custom cover.
CardSurface {
    id: card

    required property var page
    required property string entryID
    required property string title
    required property string genre
    required property string engineBadge
    required property string entryDescription
    required property string symbol
    required property color accentStart
    required property color accentEnd
    required property bool isMultiplayer
    required property bool supportsGamepad
    required property bool supportsKeyboardMouse
    required property bool isUserAdded
    required property bool saved
    required property string artKey
    required property url coverSource
    required property string statusText
    required property bool statusWarns
    readonly property string playtimeText: card.page.playtimeText(card.entryID)

    radius: 18
    implicitHeight: 118 + body.implicitHeight + 24

    Item {
        id: coverBlock
        width: card.width
        height: 118
        clip: true

        CardCover {
            id: cover
            width: parent.width
            height: 118 + 18
            radius: 18
            artworkStore: card.page.customArtwork
            artKey: card.artKey
            builtInCover: card.coverSource
            accentStart: card.accentStart
            accentEnd: card.accentEnd
        }
        Rectangle {
            visible: cover.showsPicture
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.28) }
                GradientStop { position: 0.5; color: TolvaneTheme.clear }
                GradientStop { position: 1; color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.56) }
            }
        }
        SymbolIcon {
            visible: !cover.showsPicture
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 8
            symbol: card.symbol
            size: 64
            font.weight: Font.Bold
            color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.14)
        }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                CapsuleText {
                    text: card.engineBadge
                    textSize: 9.5
                    weight: Font.Bold
                    textColor: TolvaneTheme.white
                    horizontalPadding: 7
                    verticalPadding: 3.5
                    color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.42)
                }
                CapsuleText {
                    objectName: "coopBadge"
                    visible: card.isMultiplayer
                    symbol: "person.2.fill"
                    text: "Co-op"
                    textSize: 9.5
                    textColor: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.92)
                    horizontalPadding: 7
                    verticalPadding: 3.5
                    color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16)
                }
                Item { Layout.fillWidth: true }
                RoundIconButton {
                    objectName: "uploadCover"
                    symbol: "photo.badge.plus"
                    help: "Upload Custom Image for " + card.title
                    Accessible.name: "Upload custom image for " + card.title
                    onClicked: coverDialog.open()
                }
                RoundIconButton {
                    objectName: "savedToggle"
                    symbol: card.saved ? "bookmark.fill" : "bookmark"
                    tint: card.saved ? TolvaneTheme.yellow : TolvaneTheme.withAlpha(TolvaneTheme.white, 0.85)
                    help: card.saved ? "Remove from Saved" : "Save Web Game"
                    Accessible.name: card.saved ? "Remove " + card.title + " from saved" : "Save " + card.title
                    onClicked: card.page.browser.toggleSaved(card.entryID)
                }
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                CapsuleText {
                    objectName: "statusCapsule"
                    text: card.statusText
                    textSize: 10
                    textColor: TolvaneTheme.white
                    horizontalPadding: 8
                    verticalPadding: 3
                    color: TolvaneTheme.withAlpha(card.statusWarns ? TolvaneTheme.orange : TolvaneTheme.green, 0.85)
                }
                Rectangle {
                    objectName: "playtimeCapsule"
                    visible: card.playtimeText.length > 0
                    implicitWidth: playtimeRow.implicitWidth + 14
                    implicitHeight: playtimeRow.implicitHeight + 6
                    radius: height / 2
                    color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.55)
                    Row {
                        id: playtimeRow
                        anchors.centerIn: parent
                        spacing: 3
                        SymbolIcon {
                            symbol: "clock.fill"
                            size: 8.5
                            color: TolvaneTheme.cyan
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: card.playtimeText
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: 10
                            font.weight: Font.Bold
                            color: TolvaneTheme.white
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    objectName: "controlsCapsule"
                    implicitWidth: controlsRow.implicitWidth + 14
                    implicitHeight: Math.max(controlsRow.implicitHeight, 10) + 6
                    radius: height / 2
                    color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.38)
                    Row {
                        id: controlsRow
                        anchors.centerIn: parent
                        spacing: 4
                        SymbolIcon {
                            visible: card.supportsKeyboardMouse
                            symbol: "keyboard"
                            size: 10
                            color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.88)
                        }
                        SymbolIcon {
                            visible: card.supportsGamepad
                            symbol: "gamecontroller.fill"
                            size: 10
                            color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.88)
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        id: body
        x: 12
        y: 118 + 12
        width: card.width - 24
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: card.title
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.callout
                font.weight: Font.DemiBold
                color: TolvaneTheme.primary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                text: card.genre
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                font.weight: Font.Medium
                color: TolvaneTheme.secondary
            }
            InfoPointButton {
                title: card.title
                message: card.entryDescription
                iconSize: 11.5
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ProminentGlassButton {
                id: playButton
                objectName: "play"
                Layout.fillWidth: true
                text: "Play"
                contentItem: SymbolLabel {
                    symbol: "play.fill"
                    text: playButton.text
                    color: TolvaneTheme.white
                }
                onClicked: card.page.openWebGame(card.entryID, true)
            }
            SecondaryGlassButton {
                id: fullScreenButton
                objectName: "playFullScreen"
                Accessible.name: "Launch " + card.title + " in full screen"
                ToolTip.visible: hovered
                ToolTip.text: "Launch directly in Immersive Full Screen"
                contentItem: SymbolIcon {
                    symbol: "arrow.up.left.and.arrow.down.right"
                    size: TolvaneTheme.textSize.caption
                    color: TolvaneTheme.primary
                }
                onClicked: card.page.openWebGame(card.entryID, true)
            }
            SecondaryGlassButton {
                id: removeButton
                objectName: "removeBookmark"
                visible: card.isUserAdded
                Accessible.name: "Remove " + card.title + " bookmark"
                ToolTip.visible: hovered
                ToolTip.text: "Remove custom bookmark"
                contentItem: SymbolIcon {
                    symbol: "trash"
                    size: TolvaneTheme.textSize.caption
                    color: TolvaneTheme.secondary
                }
                onClicked: card.page.browser.removeCustomBookmark(card.entryID)
            }
        }
    }

    ArtworkDropArea {
        anchors.fill: parent
        artworkStore: card.page.customArtwork
        artKey: card.artKey
    }
    CoverMenuArea {
        anchors.fill: parent
        artworkStore: card.page.customArtwork
        artKey: card.artKey
        gameTitle: card.title
    }
    CoverImageDialog {
        id: coverDialog
        artworkStore: card.page.customArtwork
        artKey: card.artKey
        gameTitle: card.title
    }
}
