import QtQuick
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.Library

// A Steam or catalogue game in the full-width list: rank, cover, title with play time, metric and platform,
// summary, size and the action button (Stop, Details, Play or Get on Steam). A tap runs the model's tap action.
Item {
    id: row

    required property int index
    required property int appID
    required property string title
    required property string gameKey
    required property string playtimeText
    required property int rank
    required property bool isTopRank
    required property string scoreMetric
    required property string scoreTint
    required property string platformLabel
    required property string summaryText
    required property string sizeText
    required property string rowAction

    property var page: null
    readonly property var artworkStore: page !== null ? page.model.customArtwork : null

    objectName: "steamRow." + appID
    implicitHeight: 62

    CardSurface {
        anchors.fill: parent
        radius: 12
    }
    TapHandler { onTapped: row.page.model.tapShelfEntry(row.index) }
    CoverMenuArea {
        anchors.fill: parent
        artworkStore: row.artworkStore
        artKey: row.gameKey
        gameTitle: row.title
    }
    Row {
        x: 14
        width: parent.width - 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14
        Text {
            objectName: "rowRank"
            visible: row.rank > 0
            width: 28
            horizontalAlignment: Text.AlignRight
            text: "#" + row.rank
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.Bold
            color: row.isTopRank ? TolvaneTheme.accent : TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        GameCoverArt {
            width: 74
            height: 42
            appID: row.appID
            title: row.title
            artworkStore: row.artworkStore
        }
        Column {
            width: parent.width - 74 - 14 * 3 - (row.rank > 0 ? 42 : 0) - sizeLabel.width - action.width - 24
            spacing: 3
            anchors.verticalCenter: parent.verticalCenter
            Row {
                spacing: 7
                Text {
                    text: row.title
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                }
                TagPill {
                    visible: row.playtimeText !== ""
                    symbol: "clock.fill"
                    text: row.playtimeText
                    weight: Font.Bold
                    horizontalPadding: 7
                    color: TolvaneTheme.accent
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
                }
                TagPill {
                    text: row.scoreMetric
                    weight: Font.Bold
                    horizontalPadding: 7
                    color: TolvaneTheme.tint(row.scoreTint)
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.tint(row.scoreTint), 0.14)
                }
                TagPill { text: row.platformLabel }
            }
            Text {
                width: parent.width
                text: row.summaryText
                elide: Text.ElideRight
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
        }
        Text {
            id: sizeLabel
            width: row.sizeText !== "" ? 72 : 0
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            font.pixelSize: TolvaneTheme.textSize.caption
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Loader {
            id: action
            objectName: "rowAction"
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: row.rowAction === "stop" ? stopButton : row.rowAction === "play" ? playButton : secondaryButton
        }
    }
    Component {
        id: stopButton
        DestructiveGlassButton { text: "Stop"; onClicked: row.page.model.runRowAction(row.index) } // qmllint disable unqualified
    }
    Component {
        id: playButton
        ProminentGlassButton { text: "Play"; onClicked: row.page.model.runRowAction(row.index) } // qmllint disable unqualified
    }
    Component {
        id: secondaryButton
        SecondaryGlassButton {
            text: row.rowAction === "details" ? "Details" : "Get on Steam" // qmllint disable unqualified
            onClicked: row.page.model.runRowAction(row.index) // qmllint disable unqualified
        }
    }
}
