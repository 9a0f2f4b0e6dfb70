import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The curated catalogue: a header with the store's front page, then one card per title (adaptive columns at
// least 340 wide), narrowed by the search.
Item {
    id: pane

    required property var model
    signal inspect(int appID, string title)

    GridView {
        id: grid
        objectName: "catalogueGrid"
        readonly property real inner: width - 32
        readonly property int columns: Math.max(1, Math.floor((inner + 14) / (340 + 14)))

        anchors.fill: parent
        leftMargin: 16
        rightMargin: 16
        bottomMargin: 16
        cellWidth: inner / columns
        cellHeight: 128
        reuseItems: true
        clip: true
        model: pane.model.storeCatalog
        ScrollBar.vertical: ScrollBar {}

        // The header and the cards read the pane from the view's context: this Qt's views cannot create bound
        // components.
        // qmllint disable unqualified
        header: Item {
            width: grid.inner
            height: headerCard.height + 30

            Item {
                id: headerCard
                x: 7
                y: 16
                width: parent.width - 14
                height: headerRow.implicitHeight + 32

                HeroGlassSurface {
                    anchors.fill: parent
                    radius: 22
                }
                RowLayout {
                    id: headerRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Text {
                        text: "Steam Store"
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.title3
                        font.weight: Font.Bold
                        font.letterSpacing: -0.216
                        color: TolvaneTheme.primary
                    }
                    InfoPointButton {
                        title: UserText.platformWording("Apple Silicon Verified Catalog")
                        message: pane.model.catalogueInfoMessage
                    }
                    Item { Layout.fillWidth: true }
                    ProminentGlassButton {
                        objectName: "openStoreButton"
                        contentItem: SymbolLabel {
                            symbol: "bag.fill"
                            text: "Open Store"
                            textSize: TolvaneTheme.textSize.callout
                            color: TolvaneTheme.white
                        }
                        onClicked: pane.model.openInSteamStoreValue(null)
                    }
                }
            }
        }

        delegate: StoreCatalogCard {
            width: grid.cellWidth
            height: grid.cellHeight
            inset: 7
            artworkStore: pane.model.customArtwork
            onOpenStorePage: pane.model.openInSteamStoreValue(appID)
            onPlayRequested: pane.model.playGameValue(appID, true)
            onInstallRequested: pane.model.installFromSteamStoreValue(appID, title)
            onInspectRequested: pane.inspect(appID, title)
        }
        // qmllint enable unqualified
    }
}
