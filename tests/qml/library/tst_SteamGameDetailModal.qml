import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Library
import "../fakes"

TestCase {
    id: testCase
    name: "SteamGameDetailModal"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: libraryComponent
        FakeSteamLibrary {}
    }
    Component {
        id: modelComponent
        FakeLibraryModel { detail: FakeGameDetail {} }
    }
    Component {
        id: pageComponent
        LibraryWorkspaceView { width: 1180; height: 740 }
    }
    Component {
        id: artworkComponent
        FakeCustomArtwork {}
    }

    property var made: []
    function cleanup() {
        for (const objects of made) objects.page.destroy()
        wait(0)
        for (const objects of made) {
            objects.model.destroy()
            objects.library.destroy()
        }
        made = []
    }

    function facts(changes) {
        return Object.assign({ appID: 1091500, title: "Cyberpunk 2077", artKey: "steam:1091500",
                               subtitle: "CD PROJEKT RED \u00B7 2020 \u00B7 RPG", review: null, metacriticText: "",
                               playtimeText: "", primaryAction: "install", showsFolder: false, saved: false,
                               coopSupported: false,
                               pills: [{ label: "Single-Player", symbol: "person.fill", tint: "secondary" }],
                               achievements: null,
                               facts: [{ label: "Genres", value: "RPG" }, { label: "Steam App ID", value: "1091500" }],
                               compatibilityNote: "", offlineNote: "" }, changes)
    }

    // The page over fakes with the catalogue title's sheet open.
    function openSheet(factChanges) {
        const library = libraryComponent.createObject(testCase)
        const model = modelComponent.createObject(testCase, { steamLibrary: library, filter: "Store", mainPane: "store" })
        const page = pageComponent.createObject(testCase, { model: model })
        made = made.concat([{ page: page, model: model, library: library }])
        model.detail.facts = facts(factChanges)
        page.inspectedStoreDef = { appID: 1091500, title: "Cyberpunk 2077" }
        waitForRendering(page)
        compare(model.detail.shownTitles, [{ appID: 1091500, title: "Cyberpunk 2077" }])
        verify(findChild(page, "detailModal") !== null)
        return page
    }

    function shown(root, name) {
        const item = findChild(root, name)
        return item !== null && item.visible
    }

    function test_theSheetIs720By590() {
        const page = openSheet({})
        const modal = findChild(page, "detailModal")
        compare(modal.width, 720)
        compare(modal.height, 590)
    }

    function test_playClosesTheSheet() {
        const page = openSheet({ primaryAction: "play" })
        mouseClick(findChild(page, "detailPlay"))
        compare(page.model.gamePlays, [{ appID: 1091500, optimizeFirst: true }])
        compare(page.inspectedStoreDef, null)
        compare(page.model.detail.clears, 1)
        verify(!shown(page, "detailSheet"))
    }

    function test_stopKeepsTheSheetOpen() {
        const page = openSheet({ primaryAction: "stop" })
        verify(!shown(page, "detailPlay"))
        mouseClick(findChild(page, "detailStop"))
        compare(page.model.stops, 1)
        verify(page.inspectedStoreDef !== null)
        verify(shown(page, "detailSheet"))
    }

    function test_oneFirstButtonAtMost_data() {
        return [
            { tag: "install", action: "install", shown: ["detailInstall"], hidden: ["detailPlay", "detailStop"] },
            { tag: "blocked", action: "", shown: [], hidden: ["detailPlay", "detailStop", "detailInstall"] }
        ]
    }

    function test_oneFirstButtonAtMost(data) {
        const page = openSheet({ primaryAction: data.action })
        for (const name of data.shown) verify(shown(page, name), name)
        for (const name of data.hidden) verify(!shown(page, name), name)
        verify(shown(page, "detailStore"))
        verify(shown(page, "detailSave"))
        verify(!shown(page, "detailFolder"))
    }

    function test_theRowsButtonsCallTheStore() {
        const page = openSheet({ showsFolder: true, saved: true })
        mouseClick(findChild(page, "detailInstall"))
        compare(page.model.installs, [{ appID: 1091500, title: "Cyberpunk 2077" }])
        mouseClick(findChild(page, "detailStore"))
        compare(page.model.steamStorePages, [1091500])
        mouseClick(findChild(page, "detailFolder"))
        compare(page.model.detail.folderReveals, 1)
        verify(findAll(findChild(page, "detailSave"), item => item.text === "Saved").length > 0)
        mouseClick(findChild(page, "detailSave"))
        compare(page.model.savedToggles, ["steam:1091500"])
    }

    function test_closeAndAClickBesideTheSheetCloseIt() {
        let page = openSheet({})
        mouseClick(findChild(page, "closeButton"))
        compare(page.inspectedStoreDef, null)
        page.inspectedStoreDef = { appID: 1091500, title: "Cyberpunk 2077" }
        waitForRendering(page)
        // A click on the sheet itself keeps it; one beside it closes it.
        mouseClick(findChild(page, "detailModal"), 300, 400)
        verify(page.inspectedStoreDef !== null)
        mouseClick(page, 20, 20)
        compare(page.inspectedStoreDef, null)
    }

    function test_heroPillsAndCardsShowWhatTheModelHas() {
        const page = openSheet({ review: { label: "92% Very Positive", tint: "green" }, metacriticText: "Metacritic 86",
                                 playtimeText: "42.5 hrs played", coopSupported: true,
                                 achievements: { countText: "12 / 40 unlocked", percentText: "30%",
                                                 percentTint: "accent", fraction: 0.3, barTint: "accent",
                                                 pills: [{ label: "First Steps", symbol: "checkmark.circle.fill",
                                                           tint: "yellow" }] },
                                 compatibilityNote: "Use D3DMetal.", offlineNote: "Needs a first sign-in." })
        verify(shown(page, "reviewPill"))
        verify(shown(page, "metacriticPill"))
        verify(shown(page, "playtimePill"))
        verify(shown(page, "coopSupported"))
        verify(shown(page, "achievementsCard"))
        verify(findChild(page, "pill.First Steps") !== null)
        verify(shown(page, "detailNotesCard"))
        compare(findChild(page, "detailOfflineNote").text, "Needs a first sign-in.")
        compare(findChild(page, "detailSubtitle").text, "CD PROJEKT RED \u00B7 2020 \u00B7 RPG")
    }

    // The hero's top row holds the pills and the close button; its bottom row the title block and the upload bar.
    function test_theUploadBarStandsInTheHerosBottomRow() {
        const page = openSheet({ playtimeText: "42.5 hrs played" })
        page.model.customArtwork = artworkComponent.createObject(page.model)
        waitForRendering(page)
        const modal = findChild(page, "detailModal")
        const bar = findChild(page, "heroUploadBar")
        verify(bar.visible)
        const barBox = bar.mapToItem(modal, 0, 0, bar.width, bar.height)
        const title = findChild(page, "detailTitle")
        const subtitle = findChild(page, "detailSubtitle")
        const subtitleBox = subtitle.mapToItem(modal, 0, 0, subtitle.width, subtitle.height)
        const close = findChild(page, "closeButton")
        const closeBox = close.mapToItem(modal, 0, 0, close.width, close.height)
        compare(barBox.y + barBox.height, subtitleBox.y + subtitleBox.height, "bottom-aligned with the title block")
        verify(barBox.y > closeBox.y + closeBox.height, "below the top row")
        verify(barBox.x > subtitleBox.x + title.width - 1, "after the title block")
    }

    function test_aCatalogueOnlyTitleShowsNoHeroPillsAndNoOptionalCards() {
        const page = openSheet({})
        for (const name of ["reviewPill", "metacriticPill", "playtimePill", "achievementsCard", "detailNotesCard",
                            "coopSupported"]) {
            verify(!shown(page, name), name)
        }
        verify(shown(page, "playModesCard"))
        verify(shown(page, "informationCard"))
    }

    function findAll(item, test, found) {
        found = found || []
        if (test(item)) found.push(item)
        const children = item.children
        if (children) {
            for (let i = 0; i < children.length; ++i) findAll(children[i], test, found)
        }
        return found
    }
}
