import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The page's last row: the web pages of the two compatibility layers (where the system's wine takes Whisky's
// place, the command that installs it), and the rescan of engines, bottles and games.
PageCard {
    id: card

    required property var model
    // Opens a web page in the browser; tests put their own here.
    property var openExternally: function(address) { return Qt.openUrlExternally(address) }
    property bool installCommandShown: false

    RowLayout {
        spacing: 10
        SecondaryGlassButton {
            objectName: "getCrossOverButton"
            text: "Get CrossOver"
            contentItem: SymbolLabel { symbol: "arrow.up.right.square"; text: "Get CrossOver"; weight: Font.Medium }
            onClicked: card.openExternally(card.model.crossOverPage)
        }
        SecondaryGlassButton {
            objectName: "getWhiskyButton"
            text: UserText.platformWording("Get Whisky")
            contentItem: SymbolLabel {
                symbol: "arrow.up.right.square"
                text: UserText.platformWording("Get Whisky")
                weight: Font.Medium
            }
            onClicked: {
                if (card.model.wineInstallCommand !== "") card.installCommandShown = true
                else card.openExternally(card.model.whiskyPage)
            }
        }
        TextEdit {
            objectName: "wineInstallCommand"
            visible: card.installCommandShown
            text: card.model.wineInstallCommand
            readOnly: true
            selectByMouse: true
            font.family: "monospace"
            font.pixelSize: TolvaneTheme.textSize.caption
            color: TolvaneTheme.primary
        }
        Item { Layout.fillWidth: true }
        ProminentGlassButton {
            objectName: "syncButton"
            enabled: !card.model.isRefreshing
            text: "Sync Engines & Bottles"
            contentItem: BusySymbolLabel {
                busy: card.model.isRefreshing
                symbol: "arrow.triangle.2.circlepath"
                text: "Sync Engines & Bottles"
            }
            onClicked: card.model.syncEngines()
        }
    }
}
