import QtQuick
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.Library

// An imported game in the full-width list: cover, title with its type badge, notes and Play or Stop. A tap on the
// row opens its detail sheet.
Item {
    id: row

    required property string gameID
    required property string title
    required property string gameKey
    required property string kindSymbol
    required property string badgeText
    required property bool isRunning
    required property string targetPath
    required property string workingDirectory
    required property string notes

    property var page: null
    readonly property var pageModel: page !== null ? page.model : null

    objectName: "importedRow." + title
    implicitHeight: 62

    CardSurface {
        anchors.fill: parent
        radius: 12
    }
    TapHandler {
        objectName: "detailsTap"
        onTapped: row.page.model.localDetail.gameID = row.gameID
    }
    CoverMenuArea {
        anchors.fill: parent
        artworkStore: row.pageModel ? row.pageModel.customArtwork : null
        artKey: row.gameKey
        gameTitle: row.title
        localTargetPath: row.targetPath
        localWorkingDir: row.workingDirectory
    }
    Row {
        x: 14
        width: parent.width - 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14
        LocalGameCoverArt {
            width: 74
            height: 42
            targetPath: row.targetPath
            workingDirectory: row.workingDirectory
            title: row.title
            fallbackSymbol: row.kindSymbol
            cornerRadius: 9
            artworkStore: row.pageModel ? row.pageModel.customArtwork : null
            coverLoader: row.pageModel ? row.pageModel.localCovers : null
        }
        Column {
            width: parent.width - 74 - 28 - button.width - 8
            spacing: 3
            anchors.verticalCenter: parent.verticalCenter
            Row {
                spacing: 6
                Text {
                    text: row.title
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                }
                TagPill {
                    text: row.badgeText
                    weight: Font.Bold
                    color: TolvaneTheme.accent
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
                }
            }
            Text {
                width: parent.width
                text: row.notes
                elide: Text.ElideRight
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
        }
        Loader {
            id: button
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: row.isRunning ? stopButton : playButton
        }
    }
    Component {
        id: stopButton
        DestructiveGlassButton { text: "Stop"; onClicked: row.pageModel.stopRunningGameFromView() } // qmllint disable unqualified
    }
    Component {
        id: playButton
        ProminentGlassButton { text: "Play"; onClicked: row.pageModel.launchImportedGameWithID(row.gameID) } // qmllint disable unqualified
    }
}
