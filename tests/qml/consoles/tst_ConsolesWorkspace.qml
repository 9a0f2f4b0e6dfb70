import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Consoles
import Tolvane.ConsolesFixtures
import Tolvane.ArtworkFixtures

// The consoles page over its real model and a store whose emulation host plays the scripted library.
TestCase {
    id: testCase
    name: "ConsolesWorkspace"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: pageComponent
        ConsolesWorkspaceView { width: 1180; height: 740; reduceMotion: true }
    }

    property var page: null

    function cleanup() {
        if (page !== null) page.destroy()
        page = null
        wait(0)
        TolvaneTheme.disableEntranceAnimations = false
    }

    function show(model) {
        page = pageComponent.createObject(testCase, { model: model })
        verify(page !== null)
        return page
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

    // Items of that name that show: visible themselves and inside a visible parent chain.
    function shown(name) {
        return findAll(page, child => child.objectName === name && child.visible)
    }

    function text(name) {
        const found = shown(name)
        verify(found.length === 1, name + " shows once")
        return found[0].text
    }

    function test_firstShowingOpensTheGameBoyDemoOnce() {
        const model = ConsolesFixtures.makeModel()
        show(model)
        verify(ConsolesFixtures.waitForRunningSession())
        compare(ConsolesFixtures.openCount(), 1)
        compare(model.engine.sessionInfo.systemId, "gb")
        compare(ConsolesFixtures.playTimeKey(), "console:gb:Tolvane Demo")
        page.destroy()
        page = null
        wait(0)
        show(model)
        compare(ConsolesFixtures.openCount(), 1, "showing the page again resumes the demo")
        verify(model.engine.isRunning)
    }

    function test_busyOrScreenshotModeOpensNoDemo_data() {
        return [{ tag: "busy", busy: true, screenshot: false, opens: 1 },
                { tag: "screenshot mode", busy: false, screenshot: true, opens: 0 }]
    }

    function test_busyOrScreenshotModeOpensNoDemo(data) {
        const model = ConsolesFixtures.makeModel()
        if (data.busy) ConsolesFixtures.makeBusy()
        TolvaneTheme.disableEntranceAnimations = data.screenshot
        show(model)
        compare(model.screenshotMode, data.screenshot)
        compare(ConsolesFixtures.openCount(), data.opens)
        compare(ConsolesFixtures.playTimeKey(), "")
    }

    function test_screenshotModeNeitherTracksNorPauses() {
        const model = ConsolesFixtures.makeModel()
        model.engine.openDemo("gb", true)
        verify(ConsolesFixtures.waitForRunningSession())
        TolvaneTheme.disableEntranceAnimations = true
        show(model)
        compare(ConsolesFixtures.playTimeKey(), "", "no tracking")
        model.engine.isStageFullScreen = true
        page.destroy()
        page = null
        wait(0)
        verify(!model.engine.isStageFullScreen, "full screen still ends")
        verify(model.engine.isRunning, "no pause")
    }

    // Everything of the page but the stage's live picture goes through one texture of exactly the view's rectangle
    // of the content, drawn over that rectangle pixel for pixel, scrolled or not, screenshot or not; only the
    // software renderer, which redraws just what changed, draws the page straight. The live picture lies outside
    // the texture, exactly over the stage's picture area, so a new frame redraws no card.
    function test_thePageButItsLivePictureGoesThroughOneTextureOfTheView_data() {
        return [{ tag: "window", screenshot: false }, { tag: "screenshot", screenshot: true }]
    }

    function test_thePageButItsLivePictureGoesThroughOneTextureOfTheView(data) {
        TolvaneTheme.disableEntranceAnimations = data.screenshot
        show(ConsolesFixtures.makeModel())
        verify(ConsolesFixtures.loadConsoles(60))
        const still = findChild(page, "stillPicture")
        const column = findChild(page, "stillContent")
        const scroll = findChild(page, "consolesScroll")
        verify(still !== null && column !== null)
        compare(still.used, page.GraphicsInfo.api !== GraphicsInfo.Software)
        if (!data.screenshot) scroll.contentItem.parent.parent.contentY = 240
        const stillAt = still.mapToItem(page, 0, 0)
        const scrollAt = scroll.mapToItem(page, 0, 0)
        compare(Qt.point(stillAt.x, stillAt.y), Qt.point(scrollAt.x, scrollAt.y))
        compare(Qt.size(still.width, still.height), Qt.size(scroll.width, scroll.height))
        const viewInColumn = scroll.mapToItem(column, 0, 0)
        compare(still.sourceRect, Qt.rect(viewInColumn.x, viewInColumn.y, scroll.width, scroll.height))
        const section = findChild(page, "activeSection")
        verify(section.item !== null && section.item.visible, "the tab's section is loaded")
        for (let item = findChild(page, "stageCanvas"); item !== null; item = item.parent)
            verify(item !== column, "the canvas is drawn outside the texture")
        const live = findChild(page, "stageLivePicture")
        const area = findChild(page, "stagePicture")
        const liveAt = live.mapToItem(page, 0, 0)
        const areaAt = area.mapToItem(page, 0, 0)
        compare(liveAt.x, areaAt.x)
        compare(liveAt.y, areaAt.y)
        compare(live.width, area.width)
        compare(live.height, area.height)
    }

    function test_leavingEndsFullScreenPausesAndEndsPlayTime() {
        const model = ConsolesFixtures.makeModel()
        show(model)
        verify(ConsolesFixtures.waitForRunningSession())
        model.engine.isStageFullScreen = true
        tryVerify(() => shown("fullScreenCanvas").length === 1)
        verify(!findChild(page, "consolesScroll").visible)
        page.destroy()
        page = null
        wait(0)
        verify(!model.engine.isStageFullScreen)
        verify(!model.engine.isRunning)
        compare(ConsolesFixtures.playTimeKey(), "")
    }

    // The route keeps the page while another section shows: hidden, it ends what leaving ends and goes back to
    // the state a new page starts from; shown again, the demo resumes.
    function test_hidingReturnsThePageToItsStart() {
        const model = ConsolesFixtures.makeModel()
        show(model)
        verify(page.keptWhileHidden)
        verify(ConsolesFixtures.loadConsoles(60))
        verify(ConsolesFixtures.waitForRunningSession())
        const flick = findChild(page, "consolesScroll").contentItem.parent.parent
        flick.contentY = 300
        model.filterText = "boy"
        model.onlyReadyConsoles = true
        model.activeTab = "downloads"
        model.engine.isStageFullScreen = true
        page.visible = false
        verify(!model.engine.isStageFullScreen)
        verify(!model.engine.isRunning)
        compare(ConsolesFixtures.playTimeKey(), "")
        compare(model.activeTab, "consoles")
        verify(!model.tabChangeAnimated)
        compare(model.filterText, "")
        verify(!model.onlyReadyConsoles)
        compare(flick.contentY, 0)
        page.visible = true
        verify(model.engine.isRunning)
        compare(ConsolesFixtures.openCount(), 1, "showing the page again resumes the demo")
        compare(ConsolesFixtures.playTimeKey(), "console:gb:Tolvane Demo")
    }

    function test_stageWithoutSession() {
        const model = ConsolesFixtures.makeModel()
        TolvaneTheme.disableEntranceAnimations = true
        show(model)
        compare(shown("stageCanvas").length, 0)
        compare(shown("stagePlaceholder").length, 1)
        compare(text("placeholderText"), "Drop any .zip, .rar, .7z, Console ROM, or Disc ISO")
        compare(shown("sessionChip").length, 0)
        compare(shown("frameChip").length, 0)
        compare(text("stageTitle"), "Zovavov")
        compare(text("stageCaption"), "33 Consoles · Drop any game file, folder, or core")
        compare(text("pauseButton"), "Resume")
        verify(!findChild(page, "loadButton").enabled)
        compare(text("inputLegend"), "WASD = Stick · Space/Z = A · X = B · Q/E = L/R · Return = Start")
        compare(text("activeCoresBadge"), "0 Active Cores")
        for (const key of ["gb", "nes", "atari2600", "chip8"]) verify(!findChild(page, "demo." + key).active, key)
    }

    function test_stageWithTheRunningDemo() {
        const model = ConsolesFixtures.makeModel()
        show(model)
        verify(ConsolesFixtures.waitForRunningSession())
        tryVerify(() => shown("stageCanvas").length === 1)
        compare(shown("sessionChip").length, 1)
        compare(text("frameFactsText"), "160×144 · 60 Hz")
        compare(text("stageTitle"), "Tolvane Demo")
        compare(text("pauseButton"), "Pause")
        verify(findChild(page, "demo.gb").active)
        verify(!findChild(page, "demo.nes").active)
        mouseClick(findChild(page, "pauseButton"))
        compare(text("pauseButton"), "Resume")
        compare(ConsolesFixtures.playTimeKey(), "")
    }

    function test_headerRules() {
        const model = ConsolesFixtures.makeModel()
        TolvaneTheme.disableEntranceAnimations = true
        show(model)
        const rows = [{ tab: "consoles", pill: 1, filter: 1 }, { tab: "cores", pill: 0, filter: 1 },
                      { tab: "inspector", pill: 0, filter: 0 }, { tab: "downloads", pill: 0, filter: 1 }]
        for (const row of rows) {
            mouseClick(findChild(page, "tab." + row.tab))
            compare(model.activeTab, row.tab)
            compare(shown("readyPill").length, row.pill, row.tab)
            compare(shown("filterField").length, row.filter, row.tab)
        }
        mouseClick(findChild(page, "tab.consoles"))
        compare(shown("clearFilter").length, 0)
        compare(shown("headerBanner").length, 0, "an empty banner takes no room")
        model.filterText = "nes"
        compare(shown("clearFilter").length, 1)
        mouseClick(shown("clearFilter")[0])
        compare(model.filterText, "")
        mouseClick(shown("readyPill")[0])
        verify(model.onlyReadyConsoles)
    }

    // Only the controls with a hover look or a tooltip take the pointer's hover: the window passes its hover along
    // the page with each frame of the stage, and the cards, tabs, pills and session controls need none.
    function test_onlyControlsWithAHoverLookTakeHover_data() {
        return [{ tag: "card", name: "card.gb", hover: false }, { tag: "tab", name: "tab.cores", hover: false },
                { tag: "demo pill", name: "demo.nes", hover: false }, { tag: "session control", name: "pauseButton", hover: false },
                { tag: "ready pill", name: "readyPill", hover: false }, { tag: "clear filter", name: "clearFilter", hover: false },
                { tag: "tooltip", name: "muteButton", hover: true }, { tag: "glass button", name: "openExtractButton", hover: true }]
    }
    function test_onlyControlsWithAHoverLookTakeHover(data) {
        // As on a desktop with a mouse, where controls take hover unless they say otherwise.
        const desktopHover = Qt.styleHints.useHoverEffects
        Qt.styleHints.useHoverEffects = true
        try {
            show(ConsolesFixtures.makeModel())
            verify(ConsolesFixtures.loadCatalogue())
            tryVerify(() => findChild(page, data.name) !== null)
            compare(findChild(page, data.name).hoverEnabled, data.hover)
        } finally {
            Qt.styleHints.useHoverEffects = desktopHover
        }
    }

    // A tab the user picks and the ready-only switch ease in over 0.15 s, the full-screen stage over 0.16 s; with
    // reduced motion, and for the registry the page turns to after a dropped core, everything changes at once.
    function test_motion_data() {
        return [{ tag: "motion", reduceMotion: false }, { tag: "reduced motion", reduceMotion: true }]
    }

    function test_motion(data) {
        const model = ConsolesFixtures.makeModel()
        TolvaneTheme.disableEntranceAnimations = true
        page = pageComponent.createObject(testCase, { model: model, reduceMotion: data.reduceMotion })
        const animated = !data.reduceMotion
        const section = findChild(page, "activeSection")
        const coresTab = findChild(page, "tab.cores")
        const selectedFill = TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.13)

        mouseClick(coresTab)
        compare(model.activeTab, "cores")
        compare(section.opacity < 1, animated, "the section eases in")
        compare(!Qt.colorEqual(coresTab.fill, selectedFill), animated, "the tab's capsule eases in")
        tryCompare(section, "opacity", 1, 1000)
        tryVerify(() => Qt.colorEqual(coresTab.fill, selectedFill), 1000)

        mouseClick(findChild(page, "tab.consoles"))
        tryCompare(section, "opacity", 1, 1000)
        const pill = shown("readyPill")[0]
        const onFill = TolvaneTheme.withAlpha(TolvaneTheme.green, 0.16)
        mouseClick(pill)
        verify(model.onlyReadyConsoles)
        compare(!Qt.colorEqual(pill.fillColor, onFill), animated, "the ready-only pill eases in")
        tryVerify(() => Qt.colorEqual(pill.fillColor, onFill), 1000)

        verify(page.dropFiles(["file:///cores/dropped_libretro.so"]))
        compare(model.activeTab, "cores")
        compare(section.opacity, 1, "a dropped core's registry shows at once")

        const canvas = findChild(page, "fullScreenLoader")
        const body = findChild(page, "consolesBody")
        model.enterStageFullScreen(false)
        compare(canvas.opacity < 1, animated, "the canvas eases in")
        tryCompare(canvas, "opacity", 1, 1000)
        model.engine.isStageFullScreen = false
        compare(body.opacity < 1, animated, "the page eases back in")
        tryCompare(body, "opacity", 1, 1000)
    }

    function test_aThreeFileDropOpensTheFirst() {
        const model = ConsolesFixtures.makeModel()
        TolvaneTheme.disableEntranceAnimations = true
        show(model)
        verify(page.dropFiles(["file:///games/one.gb", "file:///games/two.gb", "file:///games/three.gb"]))
        compare(ConsolesFixtures.lastInspectedPath(), "/games/one.gb")
        compare(model.activeTab, "consoles")
        verify(!page.dropFiles(["https://example.org/page"]))
    }

    // The downloads tab over a catalogue whose downloads fail before any connection is made.
    function showDownloads() {
        const model = ConsolesFixtures.makeModel()
        TolvaneTheme.disableEntranceAnimations = true
        show(model)
        verify(ConsolesFixtures.loadDownloads())
        mouseClick(findChild(page, "tab.downloads"))
        return model
    }

    function row(id) {
        const found = shown("download." + id)
        verify(found.length === 1, id + " is listed once")
        return found[0]
    }

    function rowPart(id, name) {
        const found = findAll(row(id), child => child.objectName === name && child.visible)
        return found.length === 1 ? found[0] : null
    }

    function test_aRowsDownloadShowsItsProgressThenItsFailure() {
        const model = showDownloads()
        verify(rowPart("snes9x", "statusLine") === null, "no status before a download")
        rowPart("snes9x", "downloadButton").clicked()
        compare(model.engine.statusBanner, "Downloading Snes9x…")
        verify(rowPart("snes9x", "installing") !== null, "the row shows the download running")
        verify(rowPart("snes9x", "downloadButton") === null)
        compare(rowPart("snes9x", "statusLine").text, "Downloading…")
        verify(Qt.colorEqual(rowPart("snes9x", "statusLine").color, TolvaneTheme.accent))
        tryVerify(() => model.engine.activeDownloads["snes9x"] !== "Downloading…", 5000)
        const failure = "Missing buildbot URL for snes9x_libretro.so."
        compare(model.engine.activeDownloads["snes9x"], failure)
        compare(rowPart("snes9x", "statusLine").text, failure)
        verify(Qt.colorEqual(rowPart("snes9x", "statusLine").color, TolvaneTheme.orange))
        verify(rowPart("snes9x", "downloadButton") !== null, "a failed download is offered again")
        compare(text("headerBanner"), "Snes9x: " + failure)
    }

    function test_downloadAllFetchesEveryMissingEntryOnce() {
        const model = showDownloads()
        const all = findChild(page, "downloadAll")
        compare(all.text, "Download All Missing (2)", "the unlisted family's core counts too")
        verify(all.enabled)
        model.filterText = "snes"
        compare(all.text, "Download All Missing (2)", "the filter does not change the count")
        all.clicked()
        compare(all.text, "Downloading…")
        verify(!all.enabled)
        compare(model.engine.statusBanner, "Downloading 2 missing console engines…")
        tryVerify(() => !model.engine.isDownloadingAll, 5000)
        compare(model.engine.statusBanner, "Installed 0 of 2 console engines — catalog synced.")
        compare(model.engine.activeDownloads["odd"], "Missing buildbot URL for odd_libretro.so.")
        compare(rowPart("snes9x", "statusLine").text, "Missing buildbot URL for snes9x_libretro.so.")
        compare(all.text, "Download All Missing (2)")
        verify(all.enabled)
    }

    function test_eachKindEndsItsRowWithItsOwnControl() {
        const model = showDownloads()
        compare(shown("download.odd").length, 0, "a family outside the five groups is not listed")
        verify(rowPart("gbcore", "builtInTag") !== null)
        verify(rowPart("gbcore", "downloadButton") === null)
        compare(rowPart("pcsx2", "repositoryButton").text, "Open Repository")
        const update = rowPart("rpcs3", "updateButton")
        compare(update.Accessible.name, "Update RPCS3")
        update.clicked()
        tryVerify(() => model.engine.activeDownloads["rpcs3"] === "Invalid GitHub release specification.", 5000)
        verify(Qt.colorEqual(rowPart("rpcs3", "statusLine").color, TolvaneTheme.orange))
        verify(rowPart("rpcs3", "updateButton") !== null, "still installed")
        const badge = findAll(findChild(page, "group.PlayStation"), child => child.objectName === "groupBadge")[0]
        compare(badge.text, "1/2 Ready")
    }

    // The consoles tab builds only the cards in or near sight, at the top of the page and scrolled to its end, while
    // the scroll keeps the full height of every section's rows.
    function test_theGridBuildsOnlyTheCardsNearTheView() {
        show(ConsolesFixtures.makeModel())
        verify(ConsolesFixtures.loadConsoles(60))
        const scroll = findChild(page, "consolesScroll")
        const flick = scroll.contentItem.parent.parent
        const cards = page.model.gridSections.reduce((all, section) => all.concat(section.cards), [])
        const built = () => findAll(page, child => child.objectName.startsWith("card."))
        const checkNearTheView = where => {
            const found = built()
            verify(found.length > 0, where + ": cards in sight are built")
            verify(found.length < cards.length, where + ": " + found.length + " of " + cards.length + " built")
            for (const card of found) {
                const y = card.mapToItem(scroll, 0, 0).y
                verify(y < scroll.height + 32 && y + card.height > -32, where + ": " + card.objectName + " at " + y)
            }
        }
        const first = "card." + cards[0].id
        const last = "card." + cards[cards.length - 1].id
        tryVerify(() => flick.contentHeight > flick.height, 1000, "the tab is laid out")
        checkNearTheView("top")
        verify(findChild(page, first) !== null)
        verify(findChild(page, last) === null)
        const fullHeight = flick.contentHeight

        flick.contentY = flick.contentHeight - flick.height
        tryVerify(() => findChild(page, last) !== null, 1000, "the last card is built at the end")
        checkNearTheView("end")
        verify(findChild(page, first) === null)
        compare(flick.contentHeight, fullHeight)
    }

    // A console card's cover: a dragged picture becomes it, the card's menu clears it at once and its chooser
    // installs a picture file; only the card of that console shows it.
    function test_aConsoleCardsCoverIsDroppedClearedAndChosen() {
        ArtworkFixtures.reset(["console:gb", "console:nes"])
        const model = ConsolesFixtures.makeModel()
        TolvaneTheme.disableEntranceAnimations = true
        show(model)
        verify(ConsolesFixtures.loadCatalogue())
        const card = () => findChild(page, "card.gb")
        const cover = item => findChild(item, "customCover")
        compare(card().card.artKey, "console:gb")
        verify(!cover(card()).visible)

        const drop = findChild(card(), "coverDrop")
        verify(!drop.take(["file://" + ArtworkFixtures.writePicture("gb.png", 40, 40, "red")], new ArrayBuffer(0)),
               "a console card takes no file, only a picture's bytes")
        verify(drop.take([], ConsolesFixtures.pictureBytes(48, 48, "blue")))
        ArtworkFixtures.settle()
        tryVerify(() => cover(card()).visible && findChild(card(), "coverPicture").ready)
        verify(!cover(findChild(page, "card.nes")).visible, "another console keeps its look")

        const area = findChild(card(), "coverMenuArea")
        mouseClick(card(), 20, 20, Qt.RightButton)
        tryVerify(() => area.menu !== null && area.menu.opened)
        const menu = area.menu
        compare(menu.gameTitle, "Game Boy (DMG)")
        compare(findChild(menu.contentItem, "uploadCoverItem").text, "Change Cover Image\u2026")
        findChild(menu.contentItem, "resetCoverItem").triggered()
        menu.close()
        verify(!cover(card()).visible, "clearing the cover shows at once")

        mouseClick(card(), 20, 20, Qt.RightButton)
        tryVerify(() => menu.opened)
        findChild(menu.contentItem, "uploadCoverItem").triggered()
        menu.close()
        verify(menu.dialog.visible)
        menu.dialog.selectedFile = "file://" + ArtworkFixtures.writePicture("chosen.png", 64, 32, "green")
        menu.dialog.accepted()
        menu.dialog.close()
        ArtworkFixtures.settle()
        tryVerify(() => cover(card()).visible && findChild(card(), "coverPicture").ready)
        ArtworkFixtures.reset(["console:gb"])
        verify(!cover(card()).visible)
    }

    // The games of the last scan, in the host's order, each with its badge, id, size and boot button.
    function test_theInspectorListsTheScannedGames() {
        const model = ConsolesFixtures.makeModel()
        TolvaneTheme.disableEntranceAnimations = true
        show(model)
        mouseClick(findChild(page, "tab.inspector"))
        compare(shown("scanResults").length, 0, "nothing scanned yet")
        verify(ConsolesFixtures.scanThreeGames())
        compare(text("scanSummary"), "Found 3 console games across games.")
        compare(text("scanCount"), "3")
        const part = (key, name) => {
            const found = findAll(findChild(page, "scanned." + key), child => child.objectName === name && child.visible)
            return found.length === 1 ? found[0] : null
        }
        const rows = [
            { key: "/games/PS3 Game/BOOT", id: "BLUS30001", size: "· Unpacked Folder", boot: "Boot", symbol: "play.fill",
              tint: TolvaneTheme.accent },
            { key: "/games/disc.iso/BOOT", id: "SLUS20002", size: "· 4.7 GB", boot: "Verify", symbol: "lock.shield",
              tint: TolvaneTheme.orange },
            { key: "/games/empty.nes/BOOT", id: null, size: null, boot: "Boot", symbol: "play.fill",
              tint: TolvaneTheme.accent }
        ]
        for (const row of rows) {
            verify(findChild(page, "scanned." + row.key) !== null, row.key)
            compare(part(row.key, "gameID") === null ? null : part(row.key, "gameID").text, row.id, row.key)
            compare(part(row.key, "sizeText") === null ? null : part(row.key, "sizeText").text, row.size, row.key)
            compare(part(row.key, "bootButton").text, row.boot, row.key)
            compare(part(row.key, "bootLabel").symbol, row.symbol, row.key)
            verify(Qt.colorEqual(part(row.key, "systemBadge").tint, row.tint), row.key)
        }
        compare(part("/games/PS3 Game/BOOT", "detailLine").text, "Disc · Folder · BOOT")
        mouseClick(part("/games/disc.iso/BOOT", "inspectButton"))
        compare(ConsolesFixtures.lastInspectedPath(), "/games/disc.iso")
    }
}
