import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The page's last row: the web pages of the two compatibility layers, and the rescan of engines, bottles and
// games.
PageCard {
    id: card

    required property var model
    // Opens a web page in the browser; tests put their own here.
    property var openExternally: function(address) { return Qt.openUrlExternally(address) }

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
            text: "Get Whisky"
            contentItem: SymbolLabel { symbol: "arrow.up.right.square"; text: "Get Whisky"; weight: Font.Medium }
            onClicked: card.openExternally(card.model.whiskyPage)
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
