import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The PC game library page: the toolbar, then the pane its model chooses (the Steam games as a grid or a list,
// the store catalogue, the standalone pane, or an empty state with its way out) beside the inspector column of the
// selected Steam game, and the detail sheet of a catalogue title. Its own state is the view mode and which
// catalogue title is inspected; the filter lives in the model, the search and the selection in the store.
Item {
    id: page

    required property var model
    readonly property var store: model.store
    property string viewMode: "grid"
    // The catalogue title whose detail sheet is open, as {appID, title}; null while none is.
    property var inspectedStoreDef: null
    readonly property bool showsInspector: model.showsSteamGames && store.steamLibrary !== null
                                           && store.steamLibrary.hasSelectedGame === true

    onInspectedStoreDefChanged: {
        if (inspectedStoreDef) model.detail.show(inspectedStoreDef.appID, inspectedStoreDef.title)
        else model.detail.clear()
    }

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
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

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
            Rectangle {
                visible: page.showsInspector
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.5)
            }
            Rectangle {
                visible: page.showsInspector
                Layout.fillHeight: true
                Layout.preferredWidth: 344
                color: TolvaneTheme.ultraThinMaterial
                Loader {
                    anchors.fill: parent
                    active: page.showsInspector
                    // The column reads the page from the Loader's context (see the panes below).
                    sourceComponent: SteamGameInspectorView {
                        inspector: page.model.inspector // qmllint disable unqualified
                        store: page.store // qmllint disable unqualified
                    }
                }
            }
        }
    }

    // The detail sheet over the page; a click beside it closes it.
    Rectangle {
        objectName: "detailSheet"
        visible: page.inspectedStoreDef !== null
        anchors.fill: parent
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.35)
        MouseArea {
            anchors.fill: parent
            onClicked: page.inspectedStoreDef = null
        }
        Loader {
            anchors.centerIn: parent
            active: page.inspectedStoreDef !== null
            // The sheet reads the page from the Loader's context (see the panes below).
            sourceComponent: SteamGameDetailModal {
                detail: page.model.detail // qmllint disable unqualified
                store: page.store // qmllint disable unqualified
                onCloseRequested: page.inspectedStoreDef = null // qmllint disable unqualified
            }
        }
    }

    // The panes read the page from the Loader's context: this Qt's Loader cannot create bound components.
    // qmllint disable unqualified
    Component {
        id: storePane
        StoreCatalogPane {
            model: page.model
            onInspect: (appID, title) => page.inspectedStoreDef = { appID: appID, title: title }
        }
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
    // qmllint enable unqualified
}
