import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.Remote

// One Steam game in the list: icon, name with its tuned and download pills, engine and executable, then the
// achievement and play-time chips, the size, and Play (while the game can start) or Stop (while it runs). A click
// selects the game.
Item {
    id: row

    required property int appID
    required property string name
    required property string sourceEngine
    required property var detectedExecutable
    required property string sizeText
    required property bool isTunable
    required property bool isSelected
    required property bool isRunning
    required property bool isPlayable
    required property string installState
    required property string downloadProgressText
    required property string playtimeText
    required property string achievementText
    required property var achievementPercent
    // The application's offline badges (the store's), for the verdict before the chips.
    property var offlineBadges: null
    // The custom artwork store, for the cover menu.
    property var artworkStore: null
    signal selected()
    signal playRequested()
    signal stopRequested()

    objectName: "gameRow." + appID
    implicitHeight: layout.implicitHeight + 18

    CardSurface {
        anchors.fill: parent
        radius: 12
    }
    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 12

        GameIcon {
            appID: row.appID
            size: 34
            artworkStore: row.artworkStore
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Row {
                spacing: 6
                Text {
                    objectName: "gameName"
                    text: row.name
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                TagPill {
                    objectName: "tunedPill"
                    visible: row.isTunable
                    text: "Auto-Tuned"
                    color: TolvaneTheme.accent
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
                    weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
                TagPill {
                    objectName: "downloadPill"
                    visible: row.installState === "downloading"
                    text: row.downloadProgressText !== "" ? row.downloadProgressText : "Downloading"
                    color: TolvaneTheme.orange
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.14)
                    weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Row {
                spacing: 8
                Text {
                    text: row.sourceEngine
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    color: TolvaneTheme.secondary
                }
                Text {
                    visible: typeof row.detectedExecutable === "string" && row.detectedExecutable !== ""
                    text: visible ? row.detectedExecutable : ""
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.3)
                }
            }
        }
        OfflineBadge {
            badges: row.offlineBadges
            appID: row.appID
        }
        SymbolLabel {
            objectName: "achievementChip"
            visible: row.achievementText !== ""
            spacing: 3
            symbol: "trophy.fill"
            symbolSize: 9
            symbolColor: row.achievementPercent < 50 ? TolvaneTheme.accent : TolvaneTheme.green
            text: row.achievementText
        }
        SymbolLabel {
            objectName: "playtimeChip"
            visible: row.playtimeText !== ""
            spacing: 4
            symbol: "clock.fill"
            symbolSize: 9
            text: row.playtimeText
            color: TolvaneTheme.accent
        }
        Text {
            objectName: "sizeText"
            visible: row.sizeText !== ""
            Layout.preferredWidth: 68
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            color: TolvaneTheme.secondary
        }
        ProminentGlassButton {
            objectName: "playButton"
            visible: !row.isRunning
            enabled: row.isPlayable
            text: "Play"
            horizontalPadding: 10
            verticalPadding: 5
            font.pixelSize: TolvaneTheme.textSize.caption
            onClicked: row.playRequested()
        }
        DestructiveGlassButton {
            objectName: "stopButton"
            visible: row.isRunning
            text: "Stop"
            horizontalPadding: 10
            verticalPadding: 5
            font.pixelSize: TolvaneTheme.textSize.caption
            onClicked: row.stopRequested()
        }
    }
    Rectangle {
        objectName: "selectionRing"
        anchors.fill: parent
        radius: 12
        color: TolvaneTheme.clear
        border.width: 1.5
        border.color: row.isSelected ? TolvaneTheme.accent : TolvaneTheme.clear
    }
    TapHandler {
        onTapped: row.selected()
    }
    CoverMenuArea {
        anchors.fill: parent
        artworkStore: row.artworkStore
        artKey: row.artworkStore ? row.artworkStore.keyForSteamGame(row.appID) : ""
        gameTitle: row.name
    }
}
