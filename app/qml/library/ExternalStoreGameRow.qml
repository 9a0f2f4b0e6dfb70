import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork

// One game of another PC store: cover, title, the store's badge and, when it lies in a bottle, the bottle's; then
// Play.
Item {
    id: row

    required property string id
    required property string title
    required property string storeName
    required property string installPath
    required property string artPath
    required property var bottleName
    required property string artKey
    // The user's own covers; with it the row's context menu uploads or resets its cover.
    property var artworkStore: null
    property var coverLoader: null

    signal playRequested()

    objectName: "externalRow." + id
    implicitHeight: layout.implicitHeight + 20

    CardSurface {
        anchors.fill: parent
        radius: 12
    }
    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        LocalGameCoverArt {
            artworkStore: row.artworkStore
            coverLoader: row.coverLoader
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            targetPath: row.artPath
            workingDirectory: row.installPath
            title: row.title
            fallbackSymbol: "bag.fill"
            cornerRadius: 8
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: row.title
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.callout
                font.weight: Font.DemiBold
                color: TolvaneTheme.primary
            }
            Row {
                spacing: 6
                TagPill {
                    objectName: "storeBadge"
                    text: row.storeName
                    color: TolvaneTheme.accent
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
                    weight: Font.DemiBold
                }
                TagPill {
                    objectName: "bottleBadge"
                    visible: typeof row.bottleName === "string"
                    text: visible ? row.bottleName : ""
                }
            }
        }
        ProminentGlassButton {
            objectName: "playButton"
            horizontalPadding: 12
            verticalPadding: 6
            contentItem: SymbolLabel {
                symbol: "play.fill"
                text: "Play"
                color: TolvaneTheme.white
            }
            onClicked: row.playRequested()
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: row.installPath

    TapHandler {
        objectName: "coverMenuTap"
        enabled: row.artworkStore !== null
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => coverMenu.popup()
    }
    CustomArtworkMenu {
        id: coverMenu
        objectName: "coverMenu"
        artworkStore: row.artworkStore
        artKey: row.artKey
        gameTitle: row.title
        localTargetPath: row.artPath
        localWorkingDir: row.installPath
    }
}
