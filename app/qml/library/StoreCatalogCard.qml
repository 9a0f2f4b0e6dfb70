import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork

// One title of the store catalogue: icon, title, engine · graphics · memory, the note, the compatibility pill,
// then its first button (play the installed copy, or have Steam install it) and its store page. A click elsewhere on
// the card asks for the title's detail sheet.
Item {
    id: card

    required property int appID
    required property string title
    required property string subtitle
    required property string recommendedNote
    required property string statusLabel
    required property string statusTint
    required property bool isTunable
    // "play", "install", or empty when the card offers neither.
    required property string primaryAction
    required property string primaryTitle
    property real inset: 0
    // The custom artwork store, for the cover menu.
    property var artworkStore: null
    signal openStorePage()
    signal playRequested()
    signal installRequested()
    signal inspectRequested()

    objectName: "catalogueCard." + appID
    implicitHeight: column.implicitHeight + 20 + 2 * inset

    CardSurface {
        anchors.fill: parent
        anchors.margins: card.inset
        radius: 18
    }
    MouseArea {
        objectName: "inspectArea"
        anchors.fill: parent
        anchors.margins: card.inset
        onClicked: card.inspectRequested()
    }
    CoverMenuArea {
        anchors.fill: parent
        anchors.margins: card.inset
        artworkStore: card.artworkStore
        artKey: card.artworkStore ? card.artworkStore.keyForSteamGame(card.appID) : ""
        gameTitle: card.title
    }
    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: card.inset + 10
        spacing: 12

        RowLayout {
            spacing: 10
            GameIcon {
                appID: card.appID
                size: 38
                artworkStore: card.artworkStore
            }
            Column {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 2
                Text {
                    objectName: "catalogueTitle"
                    width: parent.width
                    text: card.title
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                }
                Text {
                    width: parent.width
                    text: card.subtitle
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    color: TolvaneTheme.secondary
                }
            }
            InfoPointButton {
                objectName: "noteButton"
                visible: card.recommendedNote !== ""
                title: card.title
                message: card.recommendedNote
                iconSize: 11.5
            }
            GlassPillBadge {
                objectName: "statusPill"
                text: card.statusLabel
                tint: TolvaneTheme[card.statusTint]
            }
        }
        RowLayout {
            spacing: 8
            ProminentGlassButton {
                objectName: "primaryButton"
                visible: card.primaryAction !== ""
                horizontalPadding: 12
                verticalPadding: 6
                contentItem: SymbolLabel {
                    symbol: card.primaryAction === "install" ? "arrow.down.circle.fill" : "play.fill"
                    text: card.primaryTitle
                    color: TolvaneTheme.white
                }
                onClicked: card.primaryAction === "install" ? card.installRequested() : card.playRequested()
            }
            SecondaryGlassButton {
                objectName: "storeButton"
                horizontalPadding: 12
                verticalPadding: 6
                contentItem: SymbolLabel {
                    symbol: "bag"
                    text: "Store"
                    weight: Font.Medium
                }
                onClicked: card.openStorePage()
            }
            Item { Layout.fillWidth: true }
            SymbolLabel {
                objectName: "autoTuneLabel"
                visible: card.isTunable
                symbol: "sparkles"
                text: "Auto-Tune"
                textSize: TolvaneTheme.textSize.caption2
                color: TolvaneTheme.accent
            }
        }
    }
}
