import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.WebGames
import Tolvane.WebGamesFixtures

// The web games page over its real model and browser: the hub's filters and their reset, the add-site form, the
// stage's Escape handling, its immersive hover strip and its loading bar.
TestCase {
    id: testCase
    name: "WebGamesPage"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    // Counts the Escape presses that reach the page.
    Item {
        id: keyTarget
        property int escapes: 0
        focus: true
        Keys.onEscapePressed: escapes += 1
    }

    Component {
        id: pageComponent
        WebGamesWorkspaceView {
            width: testCase.width
            height: testCase.height
            reduceMotion: true
        }
    }

    Component {
        id: loadingBarComponent
        LoadingBar {
            width: 800
            reduceMotion: true
        }
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, testCase, { model: WebGamesFixtures.makeModel() })
        verify(page !== null)
        waitForRendering(page)
        return page
    }

    function cleanup() {
        // Leaves the page before its model goes with the next one.
        keyTarget.escapes = 0
    }

    function named(root, name) {
        return findChild(root, name)
    }

    // Types the text into the focused field, a key at a time.
    function type(text) {
        for (const character of text) {
            if (character === " ") keyClick(Qt.Key_Space)
            else keyClick(character)
        }
    }

    function test_genreChipFiltersAndHeadingFollows() {
        const page = makePage()
        const hub = page.hub
        compare(hub.gamesHeading.text, "Instant Play & Open-Source Web Ports")
        compare(hub.gamesHeading.count, 18)
        verify(hub.portalSection.visible)

        mouseClick(named(hub, "genre.Racing"))
        compare(page.model.hub.selectedGenre, "Racing")
        compare(hub.gamesHeading.text, "Racing Web Games")
        compare(hub.gamesHeading.count, 3)
        verify(!hub.portalSection.visible, "no portal is listed under Racing")

        mouseClick(named(hub, "genre.Portals"))
        compare(hub.gamesHeading.text, "Portals Web Games")
        compare(hub.gamesHeading.count, 4)
        verify(!hub.portalSection.visible, "the portals are in the grid under Portals")
    }

    function test_menusTurnAccentAndSavedEmptiesTheLists() {
        const page = makePage()
        const menu = named(page.hub, "collectionMenu")
        verify(!menu.active)
        menu.chosen("Saved")
        compare(page.model.hub.selectedCollection, "Saved")
        verify(menu.active)
        compare(page.hub.gamesHeading.count, 0)
        verify(!page.hub.portalSection.visible)
        verify(page.hub.emptyState.visible)

        const controls = named(page.hub, "controlsMenu")
        controls.chosen("Gamepad")
        verify(controls.active)
    }

    function test_resetRestoresTheCatalogue() {
        const page = makePage()
        const field = page.hub.hero.addressField
        field.forceActiveFocus()
        type("zzz no game")
        compare(page.model.hub.searchOrURLText, "zzz no game")
        mouseClick(named(page.hub, "genre.Shooters"))
        named(page.hub, "controlsMenu").chosen("Keyboard & Mouse")
        verify(page.hub.emptyState.visible)
        verify(named(page.hub, "clearAddress").visible)

        mouseClick(named(page.hub, "resetFilters"))
        compare(page.model.hub.selectedGenre, "All")
        compare(page.model.hub.selectedCollection, "All Collections")
        compare(page.model.hub.selectedControl, "Any Controls")
        compare(field.text, "")
        compare(page.hub.gamesHeading.count, 18)
        verify(!page.hub.emptyState.visible)
        verify(!named(page.hub, "clearAddress").visible)
    }

    function test_openBrowserNeedsMoreThanSpaces() {
        const page = makePage()
        const field = page.hub.hero.addressField
        field.forceActiveFocus()
        type("   ")
        verify(named(page.hub, "clearAddress").visible, "the clear button follows the text as typed")
        verify(!named(page.hub, "openBrowser").enabled)
        keyClick(Qt.Key_Return)
        verify(!page.model.browser.hasActiveEntry, "spaces open nothing")
    }

    function test_addSiteWithSpaces() {
        const page = makePage()
        const popover = page.hub.hero.addSitePopover
        mouseClick(named(page.hub, "addSite"))
        tryVerify(() => popover.opened)
        popover.titleField.text = "   "
        popover.urlField.text = "  \t "
        verify(!popover.saveButton.enabled, "an address of white space cannot be saved")

        popover.urlField.text = "retro bowl"
        verify(popover.saveButton.enabled)
        mouseClick(popover.saveButton)
        tryVerify(() => !popover.opened)
        const titles = WebGamesFixtures.bookmarkTitles()
        const hosts = WebGamesFixtures.bookmarkHosts()
        compare(titles.length, 1)
        verify(hosts[0].length > 0)
        compare(titles[0], hosts[0], "a blank title is the search service's host")
        verify(page.model.browser.hasActiveEntry, "the new site opens")
        compare(popover.titleField.text, "")
        compare(popover.urlField.text, "")
        compare(popover.genre, "Action")
    }

    // Typing writes the browser's address at once and loads nothing until Return.
    function test_addressFieldWritesTheAddressAsItIsTyped() {
        const page = makePage()
        page.model.openWebGame("lichess", false)
        const browser = page.model.browser
        const field = named(page.stage, "stageAddress")
        const opened = browser.addressText
        field.forceActiveFocus()
        field.selectAll()
        type("retro")
        compare(browser.addressText, "retro")
        keyClick(Qt.Key_Backspace)
        compare(browser.addressText, "retr")
        compare(field.text, "retr")
        compare(browser.currentHost, "lichess.org", "nothing loads while typing")
        verify(opened !== browser.addressText)
    }

    // The add-site panel hides what lies behind it: its empty margin shows the window's own colour.
    function test_addSitePanelIsOpaque() {
        const page = makePage()
        const popover = page.hub.hero.addSitePopover
        mouseClick(named(page.hub, "addSite"))
        tryVerify(() => popover.opened)
        waitForRendering(page)
        const panel = popover.background
        const point = panel.mapToItem(page, panel.width / 2, panel.height - 6)
        const image = grabImage(page)
        verify(Qt.colorEqual(image.pixel(Math.round(point.x), Math.round(point.y)), TolvaneTheme.windowBackground),
               String(image.pixel(Math.round(point.x), Math.round(point.y))))
        popover.close()
    }

    function test_escapeLeavesOnlyImmersiveMode() {
        const page = makePage()
        page.model.openWebGame("portal-lumoria-guide", false)
        verify(page.stage.visible)
        keyTarget.forceActiveFocus()

        keyClick(Qt.Key_Escape)
        compare(keyTarget.escapes, 1, "outside immersive mode Escape reaches the page")
        verify(!page.model.browser.isImmersiveFullScreen)

        page.model.enterImmersiveFullScreen()
        verify(page.model.browser.isImmersiveFullScreen)
        verify(!page.stage.toolbar.visible)
        keyTarget.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        tryVerify(() => !page.model.browser.isImmersiveFullScreen)
        compare(keyTarget.escapes, 1, "in immersive mode Escape goes no further")
        verify(page.stage.toolbar.visible)
    }

    function test_hoverStripShowsTheBarWhileThePointerIsInIt() {
        const page = makePage()
        page.model.openWebGame("lichess", true)
        const stage = page.stage
        verify(stage.hoverStrip.visible)
        compare(stage.hoverStrip.height, 12)
        verify(!stage.showImmersiveHoverBar)

        mouseMove(stage, 400, 300)
        mouseMove(stage, 400, 5)
        tryVerify(() => stage.showImmersiveHoverBar)
        compare(stage.hoverStrip.height, 62)
        verify(named(stage, "immersiveHUD").visible)

        mouseMove(stage, 400, 40)
        verify(stage.showImmersiveHoverBar, "the bar stays inside the taller strip")
        mouseMove(stage, 400, 200)
        tryVerify(() => !stage.showImmersiveHoverBar)
        compare(stage.hoverStrip.height, 12)

        mouseMove(stage, 400, 6)
        tryVerify(() => stage.showImmersiveHoverBar)
        mouseClick(named(stage, "hudExit"))
        verify(!page.model.browser.isImmersiveFullScreen)
        verify(!stage.showImmersiveHoverBar)
    }

    // A game on a canvas that paints the whole page a new colour on every animation frame.
    readonly property string playingPage: "<html><head><title>Playing</title></head><body style='margin:0'>"
        + "<canvas id='c' style='display:block;width:100vw;height:100vh'></canvas><script>"
        + "const c = document.getElementById('c'); const g = c.getContext('2d'); let frame = 0;"
        + "function draw() { frame += 1; g.fillStyle = 'hsl(' + (frame * 7 % 360) + ',80%,50%)';"
        + "g.fillRect(0, 0, c.width, c.height); requestAnimationFrame(draw) } requestAnimationFrame(draw)"
        + "</script></body></html>"

    function test_aPlayingGameIsShownFrameAfterFrame() {
        const page = makePage()
        const browser = page.model.browser
        browser.openRawURL(WebGamesFixtures.servePage("/playing", testCase.playingPage), false)
        tryVerify(() => browser.currentTitle === "Playing" && !browser.isLoading, 20000)
        const centre = page.stage.mapToItem(page, page.stage.width / 2, page.stage.height / 2)
        const x = Math.round(centre.x)
        const y = Math.round(centre.y)
        const seen = []
        tryVerify(function() {
            waitForRendering(page)
            const colour = String(grabImage(page).pixel(x, y))
            if (!Qt.colorEqual(colour, TolvaneTheme.windowBackground) && seen.indexOf(colour) < 0) seen.push(colour)
            return seen.length >= 3
        }, 20000, "the game's canvas showed three of its colours at the stage's centre")
    }

    function test_loadingBar_data() {
        return [
            { tag: "a stub at the start", loading: true, progress: 0, width: 24, shown: true },
            { tag: "half way", loading: true, progress: 0.5, width: 400, shown: true },
            { tag: "done loading", loading: false, progress: 0.5, width: 400, shown: false }
        ]
    }

    function test_loadingBar(data) {
        const bar = createTemporaryObject(loadingBarComponent, testCase, { loading: data.loading, progress: data.progress })
        compare(bar.visible, data.shown)
        compare(named(bar, "loadingFill").width, data.width)
    }
}
