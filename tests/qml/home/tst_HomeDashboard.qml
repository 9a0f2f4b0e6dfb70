import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Home
import "../fakes"

TestCase {
    id: testCase
    name: "HomeDashboard"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: modelComponent
        FakeHomeModel {}
    }
    Component {
        id: pageComponent
        HomeDashboardView { width: 1180; height: 740 }
    }

    property var made: []

    function cleanup() {
        for (const objects of made) objects.page.destroy()
        wait(0)
        for (const objects of made) objects.model.destroy()
        made = []
    }

    function entry(appID, title) {
        return { appID: appID, title: title, scoreCaption: "Verified", scoreMetric: "Ready", scoreTint: "green",
                 summaryText: "Summary of " + title, platformLabel: "DX12", engineTag: "RAGE",
                 gameKey: "steam:" + appID, footerHint: "Apple Silicon \u00B7 D3DMetal", footerSymbol: "sparkles",
                 footerTint: "secondary", primaryAction: "getOnSteam", primaryTitle: "Get on Steam",
                 primarySymbol: "arrow.down.circle.fill", primaryEnabled: true, coopBadge: "",
                 coopBadgeIsCoop: false, coopBadgeIsMultiplayer: false }
    }
    function cell(kind, number) {
        return { kind: kind, appID: number, title: kind + " game " + number, gameKey: kind + ":" + number,
                 hoverKey: kind + "-" + number, playtimeText: "", rank: 0, isTopRank: false, isSaved: false,
                 statusSymbol: "gamecontroller.fill", statusTint: "secondary", statusWhite: true,
                 achievementText: "", achievementPercent: 0, cardPrimarySymbol: "arrow.down", sizeText: "",
                 platformLabel: "Steam", scoreMetric: "Ready", scoreTint: "green", summaryText: "Summary",
                 rowAction: "getOnSteam", gameID: "ID-" + number, kindSymbol: "gamecontroller.fill",
                 badgeText: ".EXE", kindCaption: "Local .exe", isRunning: false, targetPath: "/games/" + number,
                 workingDirectory: "", notes: "", progressText: "", progressPercent: 0 }
    }

    function makePage(spotlightCount, cellCount, pageProperties) {
        const model = modelComponent.createObject(testCase)
        for (let i = 0; i < spotlightCount; ++i) model.spotlightItems.append(entry(100 + i, "Spotlight " + i))
        for (let i = 0; i < cellCount; ++i) model.shelfCells.append(cell(i % 3 === 0 ? "imported" : "steam", i))
        const properties = Object.assign({ model: model }, pageProperties || {})
        const page = pageComponent.createObject(testCase, properties)
        verify(page !== null)
        made = made.concat([{ page: page, model: model }])
        waitForRendering(page)
        return page
    }

    function findAll(item, test, found) {
        found = found || []
        if (test(item)) found.push(item)
        const children = item.children
        if (children) {
            for (let i = 0; i < children.length; ++i) findAll(children[i], test, found)
        }
        if (item.contentItem && item.contentItem !== item && children.indexOf && !children.includes(item.contentItem))
            findAll(item.contentItem, test, found)
        return found
    }
    function named(page, name) {
        const found = findAll(page, item => item.objectName === name)
        return found.length > 0 ? found[0] : null
    }
    function shownCards(page) {
        return findAll(page, item => item.objectName !== undefined && item.visible
                       && (item.objectName.startsWith("steamCard.") || item.objectName.startsWith("importedCard.")))
    }

    function test_oneEntryShowsNoArrowsDotsOrUpNext() {
        const page = makePage(1, 0)
        compare(named(page, "spotlightTitle").text, "Spotlight 0")
        for (const name of ["previousSpotlight", "nextSpotlight", "pageDots", "upNext"])
            verify(!named(page, name).visible, name)
        verify(named(page, "spotlightPrimary").visible)
        verify(named(page, "footerHint").visible)
    }

    function test_leftOnTheFirstEntrySelectsTheLast() {
        const page = makePage(3, 0)
        const previous = named(page, "previousSpotlight")
        verify(previous.visible)
        mouseClick(previous)
        compare(page.model.spotlightIndex, 2)
        compare(named(page, "spotlightTitle").text, "Spotlight 2")
        mouseClick(named(page, "nextSpotlight"))
        compare(page.model.spotlightIndex, 0)
    }

    function test_gridColumnsAt525And526Points() {
        // The gallery is the page less 16 points on either side.
        for (const [width, columns] of [[525, 1], [526, 2]]) {
            const page = makePage(0, 4, { width: width + 32 })
            const gallery = named(page, "shelfGallery")
            compare(gallery.width, width)
            compare(gallery.columns, columns)
            const xs = new Set(shownCards(page).map(card => Math.round(card.mapToItem(page, 0, 0).x)))
            compare(xs.size, columns, "columns at " + width)
            cleanup()
        }
    }

    function test_aLongShelfBuildsOnlyTheCardsInSight() {
        const page = makePage(0, 300, { width: 1180, height: 740 })
        const built = shownCards(page).length
        verify(built > 0)
        verify(built < 60, built + " cards built of 300")
        compare(named(page, "shelfGallery").implicitHeight, 75 * (176 + 8 + 16 + 20) - 20)
    }

    function test_bothEmptyStatesAndClearFilters() {
        const page = makePage(0, 0)
        verify(named(page, "shelfEmptyState").visible)
        compare(named(page, "emptyMessage").text, "No installed games found in this filter yet.")
        compare(named(page, "emptyPrimary").text, "Add Local Game")
        verify(named(page, "browseLibrary").visible)
        verify(!named(page, "clearFilters").visible)

        page.model.selectedGenre = "RPG"
        compare(named(page, "emptyMessage").text, "No games match your active genre, collection, or control filters.")
        compare(named(page, "emptyPrimary").text, "Clear Filters")
        verify(named(page, "clearFilters").visible)
        mouseClick(named(page, "emptyPrimary"))
        compare(page.model.calls, ["clearFilters"])
        verify(!page.model.hasActiveDiscoveryFilters)
        compare(named(page, "emptyPrimary").text, "Add Local Game")

        mouseClick(named(page, "browseLibrary"))
        compare(page.model.calls, ["clearFilters", "showLibrary"])
    }

    // A visit that asks for neither makes no add panel and no cover picker; "Add Local Game" makes the panel and opens
    // it, and asking again opens the same one.
    function test_theAddPanelIsMadeWhenFirstAskedFor() {
        const page = makePage(0, 0)
        compare(page.addPanel, null)
        compare(page.coverDialog, null)
        mouseClick(named(page, "emptyPrimary"))
        verify(page.addPanel !== null)
        const panel = page.addPanel
        compare(panel.objectName, "addGamePanel")
        tryVerify(() => panel.opened)
        panel.close()
        tryVerify(() => !panel.visible)
        mouseClick(named(page, "emptyPrimary"))
        compare(page.addPanel, panel)
        tryVerify(() => panel.opened)
        panel.close()
        tryVerify(() => !panel.visible)
        compare(page.coverDialog, null)
    }

    function test_reduceMotionSetsStateAtOnce() {
        const page = makePage(3, 2, { reduceMotion: true })
        const card = shownCards(page).find(item => item.objectName === "steamCard.1")
        verify(card)
        mouseMove(card, 40, 40)
        compare(page.hoveredCardID, "steam-1")
        compare(card.children[0].scale, 1, "a hovered card is not scaled")
        const actions = named(card, "hoverActions")
        verify(actions.visible)
        compare(actions.opacity, 1)
        compare(actions.scale, 1)
        compare(named(card, "saveButton").opacity, 1)
        mouseMove(page, page.width - 1, page.height - 1)
        compare(page.hoveredCardID, "")
        verify(!actions.visible, "the hover actions leave at once")
        verify(!named(card, "saveButton").visible)

        const chip = named(page, "shelfChip.Installed")
        mouseClick(chip)
        compare(page.model.shelfMode, "Installed")
        compare(chip.children[0].color, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.13))

        page.model.selectedGenre = "RPG"
        compare(named(page, "clearFilters").opacity, 1)
        page.model.clearFilters()
        verify(!named(page, "clearFilters").visible)

        mouseClick(named(page, "nextSpotlight"))
        compare(page.model.spotlightIndex, 1)
        verify(!named(page, "leavingHero").active, "no crossfade")
        compare(named(page, "spotlightHero").appID, 101)
        compare(named(page, "spotlightHero").opacity, 1)

        mouseClick(named(page, "fullGalleryToggle"))
        verify(page.model.isFullPageGallery)
        verify(!named(page, "spotlightCarousel").visible)
        compare(named(page, "spotlightSlot").height, 0)
        mouseClick(named(page, "fullGalleryToggle"))
        verify(named(page, "spotlightCarousel").visible)
        compare(named(page, "spotlightSlot").height, 344)
        compare(named(page, "spotlightCarousel").opacity, 1)
    }

    // Without reduce motion the same changes ease in: each is under way right after the action and settles after.
    function test_motionEasesTheChangesIn() {
        const page = makePage(3, 2)
        const card = shownCards(page).find(item => item.objectName === "steamCard.1")
        mouseMove(card, 40, 40)
        const actions = named(card, "hoverActions")
        verify(actions.visible)
        verify(actions.opacity < 1, "the hover actions fade in")
        verify(card.children[0].scale < 1.02, "the card grows")
        tryCompare(actions, "opacity", 1)
        tryCompare(card.children[0], "scale", 1.02)

        mouseClick(named(page, "nextSpotlight"))
        const leaving = named(page, "leavingHero")
        verify(leaving.active, "the previous art fades out")
        compare(leaving.appID, 100)
        compare(named(page, "spotlightHero").appID, 101)
        tryVerify(() => !leaving.active)
        compare(named(page, "spotlightHero").opacity, 1)

        mouseClick(named(page, "fullGalleryToggle"))
        const slot = named(page, "spotlightSlot")
        verify(slot.visible && slot.height > 0, "the spotlight moves out")
        tryVerify(() => !slot.visible)
        mouseClick(named(page, "fullGalleryToggle"))
        verify(slot.height < 344, "the spotlight moves in")
        tryCompare(slot, "height", 344)
    }

    function test_hoverHandsOverFromOneCardToTheNext() {
        const page = makePage(0, 3)
        const cards = shownCards(page)
        const first = cards.find(item => item.objectName === "steamCard.1")
        const second = cards.find(item => item.objectName === "steamCard.2")
        mouseMove(first, 40, 40)
        compare(page.hoveredCardID, "steam-1")
        mouseMove(second, 40, 40)
        compare(page.hoveredCardID, "steam-2")
        verify(named(second, "hoverActions").visible)
        tryVerify(() => !named(first, "hoverActions").visible)
        mouseClick(named(second, "cardPrimary"))
        compare(page.model.calls, ["cardPrimary 2"])
    }

    // A tap on an imported card's cover or its details button opens the game's detail sheet; a click beside the
    // sheet closes it.
    function test_anImportedCardOpensItsDetailSheet() {
        const page = makePage(0, 3)
        const card = shownCards(page).find(item => item.objectName === "importedCard.imported game 0")
        verify(card)
        verify(!named(page, "localDetailOverlay").visible)
        mouseClick(card, 40, 40)
        compare(page.model.localDetail.gameID, "ID-0")
        verify(named(page, "localDetailOverlay").visible)
        tryVerify(() => named(page, "localDetailSheet") !== null)
        mouseClick(named(page, "localDetailOverlay"), 10, 10)
        compare(page.model.localDetail.gameID, "")
        verify(!named(page, "localDetailOverlay").visible)

        mouseMove(card, 40, 40)
        const details = named(card, "detailsButton")
        verify(details.visible)
        compare(details.accessibleName, "Game details for imported game 0")
        mouseClick(details)
        compare(page.model.localDetail.gameID, "ID-0")
        verify(!page.model.calls.some(call => call.startsWith("launchImported")), "the details button starts nothing")
    }

    // A long system name is cut to the room its card's cover leaves: the badge ends inside the card.
    function test_aLongSystemNameStaysOnItsCard() {
        const page = makePage(0, 1, { width: 526 + 32 })
        page.model.shelfCells.setProperty(0, "badgeText", "NINTENDO SUPER FAMICOM SATELLAVIEW BROADCAST")
        waitForRendering(page)
        const card = shownCards(page).find(item => item.objectName === "importedCard.imported game 0")
        verify(card)
        const badge = named(card, "typeBadge")
        const right = badge.mapToItem(card, badge.width, 0).x
        verify(right <= card.width - 10, "the badge ends at " + right + " on a card " + card.width + " wide")
        verify(badge.width > 40, "the badge still shows the name's beginning")
    }

    // The keyboard reaches an imported card, which wears the focus ring, and Space opens its detail sheet.
    function test_tabReachesAnImportedCardAndSpaceOpensIt() {
        const page = makePage(0, 3)
        const card = shownCards(page).find(item => item.objectName === "importedCard.imported game 0")
        verify(card)
        card.forceActiveFocus(Qt.TabFocusReason)
        const ring = findAll(card, item => item.controlRadius !== undefined && item.parent === card)[0]
        verify(ring.visible, "the focus ring shows")
        keyClick(Qt.Key_Space)
        compare(page.model.localDetail.gameID, "ID-0")
    }

    // An up-next thumbnail without its picture shows its whole title inside the tile, without the controller symbol
    // that leaves no room for it there.
    function test_theUpNextThumbnailsShowTheirTitlesWhole() {
        const page = makePage(3, 0)
        for (let i = 0; i < 3; ++i) page.model.spotlightItems.setProperty(i, "title", "Red Dead Redemption 2 " + i)
        // The up-next row is read again when the spotlight moves.
        page.model.spotlightIndex = 1
        page.model.spotlightIndex = 0
        waitForRendering(page)
        const titles = findAll(named(page, "upNext"), item => item.objectName === "coverTitle" && item.visible)
        compare(titles.length, 3)
        for (const title of titles) {
            const tile = title.parent.parent
            compare(tile.height, 48)
            const top = title.mapToItem(tile, 0, 0).y
            verify(top >= 0 && top + title.height <= tile.height,
                   title.text + " stands from " + top + " to " + (top + title.height) + " in a tile 48 high")
        }
    }
}
