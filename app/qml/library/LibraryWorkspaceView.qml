import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The PC game library page: the toolbar, then the pane its model chooses (the Steam games as a grid or a list,
// the store catalogue, the standalone pane, or an empty state with its way out). Its own state is the view mode;
// the filter lives in the model, the search and the selection in the store.
Item {
    id: page

    required property var model
    readonly property var store: model.store
    property string viewMode: "grid"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        LibraryToolbar {
            objectName: "libraryToolbar"
            Layout.fillWidth: true
            model: page.model
            viewMode: page.viewMode
            onViewModeChosen: mode => page.viewMode = mode
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.5)
        }
        Loader {
            id: mainPane
            objectName: "mainPane"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: {
                switch (page.model.mainPane) {
                case "store": return storePane
                case "custom": return standalonePane
                case "games": return gamesPane
                default: return emptyState
                }
            }
        }
    }

    Component {
        id: storePane
        StoreCatalogPane { model: page.model }
    }
    Component {
        id: standalonePane
        StandalonePane { model: page.model }
    }
    Component {
        id: gamesPane
        SteamGamesPane {
            model: page.model
            viewMode: page.viewMode
        }
    }
    Component {
        id: emptyState
        EmptyStateCard {
            objectName: "emptyState." + page.model.mainPane
            symbol: page.model.mainPane === "noEngine" ? "cpu"
                  : page.model.mainPane === "emptyLibrary" ? "gamecontroller" : page.model.noMatchSymbol
            title: page.model.mainPane === "noEngine" ? "No Windows Engine Installed"
                 : page.model.mainPane === "emptyLibrary" ? "Your Steam Library Is Empty" : page.model.noMatchTitle
            subtitle: page.model.mainPane === "noEngine"
                      ? "Install CrossOver or Whisky so Tolvane can read your Steam library and launch Windows games on Apple Silicon."
                      : page.model.mainPane === "emptyLibrary"
                        ? "Open Steam in your bottle, install a game, and click Rescan. Tolvane discovers manifests directly without waiting for Steam."
                        : page.model.noMatchSubtitle
            primaryTitle: page.model.mainPane === "noEngine" ? "Open Engines"
                        : page.model.mainPane === "emptyLibrary" ? "Open Steam" : "Show All Games"
            onPrimaryAction: {
                if (page.model.mainPane === "noEngine") page.store.selectedSection = "engines"
                else if (page.model.mainPane === "emptyLibrary") page.store.openSteamInBottle()
                else page.model.showAllGames()
            }
        }
    }
}
