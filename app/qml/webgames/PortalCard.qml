import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design
import Tolvane.Artwork

// A portal of the hub: its icon tile, title, badge and description, the whole card one button that opens the
// portal in immersive mode. A right click offers a custom cover.
T.AbstractButton {
    id: card

    required property var page
    required property string entryID
    required property string title
    required property string engineBadge
    required property string entryDescription
    required property string symbol
    required property color accentStart
    required property color accentEnd
    required property string artKey
    required property url coverSource

    implicitHeight: row.implicitHeight + 24
    Accessible.name: title

    background: CardSurface {
        radius: 14
    }
    contentItem: RowLayout {
        id: row
        spacing: 12

        Item {
            Layout.preferredWidth: 46
            Layout.preferredHeight: 46
            CardCover {
                id: tile
                anchors.fill: parent
                radius: 11
                artworkStore: card.page.customArtwork
                artKey: card.artKey
                builtInCover: card.coverSource
                accentStart: card.accentStart
                accentEnd: card.accentEnd
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: !tile.showsPicture
                symbol: card.symbol
                size: 19
                font.weight: Font.DemiBold
                color: TolvaneTheme.white
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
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
                CapsuleText {
                    text: card.engineBadge
                    textSize: 9.5
                    horizontalPadding: 6
                    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                }
            }
            Text {
                Layout.fillWidth: true
                text: card.entryDescription
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                color: TolvaneTheme.secondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    leftPadding: 12
    rightPadding: 12
    topPadding: 12
    bottomPadding: 12

    onClicked: card.page.openWebGame(card.entryID, true)

    CoverMenuArea {
        anchors.fill: parent
        artworkStore: card.page.customArtwork
        artKey: card.artKey
        gameTitle: card.title
    }

    FocusRing {
        shown: card.visualFocus
        controlRadius: 14
    }
}
