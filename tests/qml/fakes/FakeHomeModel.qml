import QtQml
import QtQuick

// The home page's model, recording the calls it receives. Its properties and functions are the real model's (a C++
// test holds them to it); only the names in testRecords are the test's own. The lists are plain list models whose
// roles the test fills; the position rules are the real model's, kept simple here.
QtObject {
    id: fake

    readonly property var testRecords: ["calls"]
    property var calls: []

    property QtObject customArtwork: null
    property QtObject localCovers: null
    property QtObject offlineBadges: null
    property var addGameNameFilters: ["Games (*.exe)", "All Files (*)"]
    property QtObject detail: null
    property QtObject localDetail: FakeLocalGameDetail {}
    property QtObject spotlightItems: ListModel {}
    property QtObject shelfCells: ListModel {}
    property int spotlightIndex: 0
    readonly property int activeSpotlightPosition: spotlightItems.count === 0 ? -1
                                                   : Math.max(0, Math.min(spotlightIndex, spotlightItems.count - 1))
    readonly property var activeSpotlight: activeSpotlightPosition < 0 ? ({}) : spotlightItems.get(activeSpotlightPosition)
    readonly property var upNext: {
        const items = []
        const n = spotlightItems.count
        for (let step = 0; step < Math.min(n, 3); ++step) {
            const position = ((spotlightIndex + step) % n + n) % n
            const entry = spotlightItems.get(position)
            items.push({ position: position, appID: entry.appID, title: entry.title,
                         current: position === activeSpotlightPosition })
        }
        return items
    }
    property string shelfMode: "All"
    property string shelfTitle: "For Your Linux"
    property bool ranked: shelfMode === "Most Played"
    property string galleryLayout: "grid"
    property bool isFullPageGallery: false
    property string selectedGenre: "All Genres"
    property string selectedCollection: "All Collections"
    property string selectedControl: "Any Controls"
    readonly property bool hasActiveDiscoveryFilters: selectedGenre !== "All Genres"
                                                      || selectedCollection !== "All Collections"
                                                      || selectedControl !== "Any Controls"
    property var shelfChips: ["All", "Installed", "Most Played", "Top Picks"].map(mode => ({ mode: mode, count: 0 }))
    readonly property int shelfTotal: shelfCells.count
    property string totalPlaytimeText: ""
    readonly property string emptyMessage: hasActiveDiscoveryFilters
                                           ? "No games match your active genre, collection, or control filters."
                                           : "No installed games found in this filter yet."
    property var genreOptions: [{ id: "All Genres", text: "All Genres", symbol: "square.grid.2x2" },
                                { id: "RPG", text: "RPG", symbol: "sparkles" }]
    property var collectionOptions: [{ id: "All Collections", text: "All Collections", symbol: "rectangle.stack" },
                                     { id: "Co-op", text: "Co-op", symbol: "person.2.wave.2.fill" }]
    property var controlOptions: [{ id: "Any Controls", text: "Any Controls", symbol: "gamecontroller" },
                                  { id: "Controller", text: "Controller", symbol: "gamecontroller.fill" }]
    property var inspectedAppID: null
    property int derivations: 0

    function stepSpotlight(step) {
        calls = calls.concat(["step " + step])
        const n = spotlightItems.count
        if (n > 1) spotlightIndex = ((spotlightIndex + n + step) % n + n) % n
    }
    function clearFilters() {
        calls = calls.concat(["clearFilters"])
        selectedGenre = "All Genres"
        selectedCollection = "All Collections"
        selectedControl = "Any Controls"
    }
    function runSpotlightPrimary() { calls = calls.concat(["spotlightPrimary"]) }
    function inspectActiveSpotlight() { calls = calls.concat(["inspectActive"]) }
    function tapShelfEntry(position) { calls = calls.concat(["tap " + position]) }
    function runCardPrimary(position) { calls = calls.concat(["cardPrimary " + position]) }
    function runRowAction(position) { calls = calls.concat(["rowAction " + position]) }
    function inspectShelfEntry(position) { calls = calls.concat(["inspect " + position]) }
    function closeInspector() { inspectedAppID = null }
    function hoverAfterLeaving(current, leaving) { return current === leaving ? "" : current }
    function gridColumns(width) { return Math.max(1, Math.floor((width + 14) / 270)) }
    function playGameValue(appID, optimizeFirst) { calls = calls.concat(["play " + appID]) }
    function stopRunningGameFromView() { calls = calls.concat(["stop"]) }
    function launchImportedGameWithID(id) { calls = calls.concat(["launchImported " + id]) }
    function installFromSteamStoreValue(appID, title) { calls = calls.concat(["install " + appID]) }
    function openInSteamStoreValue(appID) { calls = calls.concat(["storePage " + appID]) }
    function toggleSavedKey(key) { calls = calls.concat(["toggleSaved " + key]) }
    function syncLocalGameToSteam(id) { calls = calls.concat(["steamSync " + id]) }
    function rebuildLocalGameBundle(id) { calls = calls.concat(["rebuildKit " + id]) }
    function backupAllSavesToVaultNow() { calls = calls.concat(["backupSaves"]) }
    function importLocalFiles(urls, onImported) { calls = calls.concat(["import " + urls.length]) }
    function showLibrary() { calls = calls.concat(["showLibrary"]) }
}
