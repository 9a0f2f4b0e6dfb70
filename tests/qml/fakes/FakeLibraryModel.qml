import QtQml
import QtQuick

// The library page's model, recording the calls it receives. Its properties and functions are the real model's
// (a C++ test holds them to it); only the names in testRecords are the test's own. The lists are plain list
// models whose roles the test fills.
QtObject {
    readonly property var testRecords: ["showAllGamesCalls"]
    property int showAllGamesCalls: 0

    property QtObject store: null
    property string filter: "All"
    property var visibleFilters: ["All", "Installed", "Offline", "Tuned", "Store", "Custom"]
    property var pills: visibleFilters.map(title => ({ filter: title, count: 0 }))
    property bool showsSteamGames: filter !== "Store" && filter !== "Custom"
    property string mainPane: "games"
    property string noMatchSymbol: "line.3.horizontal.decrease.circle"
    property string noMatchTitle: "No Games Match This Filter"
    property string noMatchSubtitle: "Try switching back to All games or rescanning your Steam library."
    property var launcherItems: []
    property string catalogueInfoMessage: "Curated Windows and native Linux titles."
    property QtObject games: ListModel {}
    property QtObject storeCatalog: ListModel {}
    property QtObject importedGames: ListModel {}
    property QtObject externalStoreGames: ListModel {}
    property QtObject standalonePrograms: ListModel {}
    property QtObject inspector: null
    property QtObject detail: null
    property QtObject localDetail: FakeLocalGameDetail {}

    function badgeCount(title) {
        const pill = pills.find(entry => entry.filter === title)
        return pill ? pill.count : 0
    }
    function showAllGames() { showAllGamesCalls += 1 }
}
