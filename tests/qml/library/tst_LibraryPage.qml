import QtQuick
import QtTest
import QtQuick.Templates as T
import Tolvane.Design
import Tolvane.Library
import "../fakes"

TestCase {
    id: testCase
    name: "LibraryPage"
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
        FakeLibraryModel {}
    }
    Component {
        id: pageComponent
        LibraryWorkspaceView { width: 1180; height: 740 }
    }
    Component {
        id: artworkComponent
        FakeCustomArtwork {}
    }
    Component {
        id: fullScreenComponent
        FakeFullScreen {}
    }
    Component {
        id: gamesComponent
        ListModel { dynamicRoles: true }
    }

    function gameRow(appID, name, extra) {
        return Object.assign({ appID: appID, name: name, sourceEngine: "CrossOver", sizeText: "", isTunable: false,
                               isSelected: false, isOverridden: false, statusBadge: "", downloadBadgeText: "",
                               downloadProgress: false, downloadProgressText: "", playtimeText: "",
                               achievementText: "", achievementPercent: 0, detectedExecutable: "",
                               installState: "installed", isRunning: false, isPlayable: true }, extra || {})
    }

    // The Steam library and the model outlive their page, as the route's do: the page goes first.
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

    // A page over a fake Steam library and model; `modelProperties` set the model's published state.
    function makePage(modelProperties) {
        const library = libraryComponent.createObject(testCase)
        const model = modelComponent.createObject(testCase, Object.assign({ steamLibrary: library }, modelProperties))
        const page = pageComponent.createObject(testCase, { model: model })
        verify(page !== null)
        made = made.concat([{ page: page, model: model, library: library }])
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

    function visibleText(item, text) {
        return findAll(item, child => child.visible && child.text === text).length > 0
    }

    function test_emptyStatesSayWhatToDoAndOfferTheWayOut_data() {
        return [
            { tag: "no engine", pane: "noEngine", title: "No Windows Engine Installed", button: "Open Engines",
              subtitle: "Install CrossOver or Wine so Tolvane can read your Steam library and launch Windows games on Linux." },
            { tag: "empty library", pane: "emptyLibrary", title: "Your Steam Library Is Empty", button: "Open Steam",
              subtitle: "Open Steam in your bottle, install a game, and click Rescan. Tolvane discovers manifests directly without waiting for Steam." },
            { tag: "no match", pane: "noMatch", title: "No Offline-Ready Titles Match", button: "Show All Games",
              subtitle: "No games matched \u201C  doom \u201D under Offline." }
        ]
    }

    function test_emptyStatesSayWhatToDoAndOfferTheWayOut(data) {
        const page = makePage({ mainPane: data.pane, noMatchTitle: "No Offline-Ready Titles Match",
                                noMatchSubtitle: "No games matched \u201C  doom \u201D under Offline.",
                                noMatchSymbol: "wifi.slash" })
        const card = findChild(page, "emptyState." + data.pane)
        verify(card !== null)
        compare(findChild(card, "emptyTitle").text, data.title)
        compare(findChild(card, "emptySubtitle").text, data.subtitle)
        const button = findChild(card, "emptyAction")
        compare(button.text, data.button)
        mouseClick(button)
        if (data.pane === "noEngine") compare(page.model.shownSections, ["engines"])
        if (data.pane === "emptyLibrary") compare(page.model.steamOpened, 1)
        if (data.pane === "noMatch") compare(page.model.showAllGamesCalls, 1)
    }

    // One pill per visible filter; a count shows from 1 on; a tap sets the model's filter.
    function test_pillsShowCountsAndSetTheFilter() {
        const page = makePage({ visibleFilters: ["All", "Installed", "Store"],
                                pills: [{ filter: "All", count: 12 }, { filter: "Installed", count: 0 },
                                        { filter: "Store", count: 3 }] })
        const all = findChild(page, "filterPill.All")
        const installed = findChild(page, "filterPill.Installed")
        verify(all !== null && installed !== null)
        compare(findChild(all, "pillCount").visible, true)
        compare(findChild(all, "pillCount").text, "12")
        compare(findChild(installed, "pillCount").visible, false, "a count of 0 shows the title alone")
        compare(findChild(page, "filterPill.Offline"), null)
        mouseClick(findChild(page, "filterPill.Store"))
        compare(page.model.filter, "Store")
    }

    function nearColour(a, b) {
        return Math.abs(a.r - b.r) < 0.04 && Math.abs(a.g - b.g) < 0.04 && Math.abs(a.b - b.b) < 0.04
    }

    // Pills that run past the strip's trailing edge fade into the window's colour over its last 18 points, at
    // any scroll position; a strip with room for every pill has no fade.
    function test_pillStripFadesAtItsTrailingEdgeWhileItOverflows() {
        const many = ["All", "Installed", "Store", "Favorites", "Recently Played", "Offline Ready", "Native Linux",
                      "Controller Friendly", "Cloud Saves", "Tuned", "Custom", "Consoles", "Web Games",
                      "Achievements", "Multiplayer"]
        const page = makePage({ visibleFilters: many, pills: many.map(title => ({ filter: title, count: 7 })) })
        findChild(page, "libraryToolbar").reduceMotion = true
        const strip = findChild(page, "filterStrip")
        const fade = findChild(page, "filterStripFade")
        verify(strip.contentWidth > strip.width, "the pills overflow")
        for (const atEnd of [false, true]) {
            strip.contentX = atEnd ? strip.contentWidth - strip.width : 0
            wait(0)
            verify(fade.visible)
            compare(fade.width, 18)
            compare(fade.mapToItem(page, fade.width, 0).x, strip.mapToItem(page, strip.width, 0).x)
        }

        // The current pill (filled with the accent) moved to end 4 points past the edge: its colour shows before
        // the fade, the window's colour at the edge.
        const pill = many.map(title => findChild(page, "filterPill." + title))
                         .find(item => item.x + item.width + 4 > strip.width)
        page.model.filter = pill.filter
        strip.contentX = pill.x + pill.width + 4 - strip.width
        wait(0)
        const image = grabImage(page)
        const edge = strip.mapToItem(page, strip.width, 0).x
        const top = pill.mapToItem(page, 0, 0).y
        const before = image.pixel(Math.floor(edge) - 24, Math.floor(top + 2))
        verify(nearColour(before, TolvaneTheme.accent), "before the fade the pill shows: " + before)
        const atEdge = image.pixel(Math.floor(edge) - 1, Math.floor(top + pill.height / 2))
        verify(nearColour(atEdge, TolvaneTheme.windowBackground), "the pill is faded out at the edge: " + atEdge)

        const few = makePage({ visibleFilters: ["All", "Installed"] })
        verify(!findChild(few, "filterStripFade").visible)
    }

    // A tap makes its pill the current one at once, while the colours blend from the old pill to the new over the
    // hover curve and back again on the next tap; with reduce motion the colours change at once.
    function test_pillTapBlendsTheColours_data() {
        return [{ tag: "animated", reduceMotion: false }, { tag: "reduce motion", reduceMotion: true }]
    }

    function test_pillTapBlendsTheColours(data) {
        const page = makePage({ visibleFilters: ["All", "Installed"], filter: "All" })
        findChild(page, "libraryToolbar").reduceMotion = data.reduceMotion
        const all = findChild(page, "filterPill.All")
        const installed = findChild(page, "filterPill.Installed")
        const background = findChild(installed, "pillBackground")
        compare(all.selectedAmount, 1)
        compare(installed.selectedAmount, 0)
        verify(!Qt.colorEqual(background.color, TolvaneTheme.accent))

        for (const [tapped, left] of [[installed, all], [all, installed]]) {
            mouseClick(tapped)
            compare(page.model.filter, tapped.filter, "the filter is set at once")
            verify(tapped.selected && !left.selected)
            if (data.reduceMotion) {
                compare(tapped.selectedAmount, 1)
                compare(left.selectedAmount, 0)
            } else {
                verify(tapped.selectedAmount < 1, "the new pill blends in: " + tapped.selectedAmount)
                verify(left.selectedAmount > 0, "the old pill blends out: " + left.selectedAmount)
                tryCompare(tapped, "selectedAmount", 1)
                tryCompare(left, "selectedAmount", 0)
            }
            const colour = findChild(tapped, "pillBackground").color
            verify(Qt.colorEqual(colour, TolvaneTheme.accent), "the current pill ends in the accent: " + colour)
            verify(Qt.colorEqual(findChild(left, "pillBackground").color,
                                 TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)))
        }
    }

    // The grid/list switch shows only while Steam games are listed; switching keeps the model's filter.
    function test_viewModeSwitch() {
        const page = makePage({})
        const viewSwitch = findChild(page, "viewModeSwitch")
        verify(viewSwitch.visible)
        mouseClick(findChild(page, "viewMode.list"))
        compare(page.viewMode, "list")
        page.model.filter = "Store"
        verify(!viewSwitch.visible)
        page.model.filter = "Custom"
        verify(!viewSwitch.visible)
    }

    // A click on a card or a row selects its game in the Steam library.
    function test_cardAndRowSelectTheirGame() {
        const games = createTemporaryObject(gamesComponent, testCase)
        games.append(gameRow(570, "Dota 2"))
        games.append(gameRow(730, "Counter-Strike 2", { isSelected: true, isTunable: true, statusBadge: "running" }))
        const page = makePage({ games: games })
        let card = null
        tryVerify(() => (card = findChild(page, "gameCard.570")) !== null)
        mouseClick(card)
        compare(page.model.steamLibrary.selectedGameID, 570)
        let running = null
        tryVerify(() => (running = findChild(page, "gameCard.730")) !== null)
        verify(findChild(running, "tunedBadge").visible)
        compare(findChild(running, "statusBadge").text, "Running")
        compare(findChild(running, "selectionRing").border.color, TolvaneTheme.accent)

        page.viewMode = "list"
        let row = null
        tryVerify(() => (row = findChild(page, "gameRow.730")) !== null)
        mouseClick(row)
        compare(page.model.steamLibrary.selectedGameID, 730)
    }

    // Downloads: the card's badge shows the percentage, the row's pill the progress text.
    function test_downloadBadges() {
        const games = createTemporaryObject(gamesComponent, testCase)
        games.append(gameRow(1091500, "Cyberpunk 2077", { statusBadge: "downloading", downloadBadgeText: "13%",
                                                           downloadProgress: 0.125, installState: "downloading",
                                                           downloadProgressText: "125 bytes / 1 KB \u00B7 13%" }))
        const page = makePage({ games: games })
        let card = null
        tryVerify(() => (card = findChild(page, "gameCard.1091500")) !== null)
        compare(findChild(card, "statusBadge").text, "13%")
        const block = findChild(card, "downloadBlock")
        verify(block.visible)
        // The progress text keeps the card's padding of 10 below it, inside the card's surface.
        waitForRendering(card)
        const blockBottom = block.mapToItem(card, 0, block.height).y
        verify(blockBottom + 10 <= card.height - card.inset + 0.5,
               "the download block ends at " + blockBottom + " in a card of " + card.height)
        page.viewMode = "list"
        let row = null
        tryVerify(() => (row = findChild(page, "gameRow.1091500")) !== null)
        compare(findChild(row, "downloadPill").text, "125 bytes / 1 KB \u00B7 13%")
    }

    // Over 10,000 games the grid and the list build only what is near the view, at the top and at the end.
    function test_largeLibrariesKeepFewDelegates() {
        const games = createTemporaryObject(gamesComponent, testCase)
        for (let i = 0; i < 10000; ++i) games.append(gameRow(i + 1, "Game " + i))
        const page = makePage({ games: games })
        for (const mode of ["grid", "list"]) {
            page.viewMode = mode
            const view = findChild(page, mode === "grid" ? "gameGrid" : "gameList")
            tryVerify(() => view.count === 10000)
            const prefix = mode === "grid" ? "gameCard." : "gameRow."
            const alive = () => findAll(view.contentItem, item => item.objectName.startsWith(prefix)).length
            verify(alive() > 0, mode)
            verify(alive() < 120, mode + ": " + alive() + " delegates")
            view.positionViewAtEnd()
            wait(50)
            verify(alive() < 120, mode + " at the end: " + alive() + " delegates")
            verify(findChild(view, prefix + "10000") !== null, mode + " shows the last game")
            view.positionViewAtBeginning()
        }
    }

    function test_launchersMenuOpensTheChosenLauncher() {
        const page = makePage({ launcherItems: [{ title: "Epic Games \u00B7 Ready", symbol: "bolt.shield.fill" },
                                                { title: "GOG GALAXY \u00B7 Download", symbol: "arrow.down.circle" }] })
        mouseClick(findChild(page, "launchersButton"))
        const menu = findChild(page, "launchersMenu")
        tryVerify(() => menu.opened)
        compare(menu.count, 2)
        compare(menu.itemAt(1).text, "GOG GALAXY \u00B7 Download")
        menu.itemAt(1).triggered()
        compare(page.model.launchersOpened, [1])
    }

    function test_storeCatalogueOpensStorePages() {
        const catalogue = createTemporaryObject(gamesComponent, testCase)
        catalogue.append({ appID: 1091500, title: "Cyberpunk 2077", subtitle: "REDengine 4 \u00B7 DX12 \u00B7 16 GB+",
                           recommendedNote: "", statusLabel: "Linux Ready", statusTint: "blue", isTunable: true,
                           primaryAction: "play", primaryTitle: "Play Tuned" })
        const page = makePage({ filter: "Store", mainPane: "store", storeCatalog: catalogue })
        let card = null
        tryVerify(() => (card = findChild(page, "catalogueCard.1091500")) !== null)
        verify(!findChild(card, "noteButton").visible, "no note, no info button")
        verify(findChild(card, "autoTuneLabel").visible)
        waitForRendering(card)
        mouseClick(findChild(card, "storeButton"))
        compare(page.model.steamStorePages, [1091500])
        mouseClick(findChild(page, "openStoreButton"))
        compare(page.model.steamStorePages.length, 2)
        compare(page.model.steamStorePages[0], 1091500)
        compare(page.model.steamStorePages[1], null, "the front page")
    }

    // A row offers Play while its game does not run (enabled only for a playable game) and Stop while it runs; Play
    // asks the page's model for the tuned launch of the row's game.
    function test_rowPlaysTunedOrStops() {
        const games = createTemporaryObject(gamesComponent, testCase)
        games.append(gameRow(570, "Dota 2"))
        games.append(gameRow(730, "Counter-Strike 2", { isRunning: true, statusBadge: "running" }))
        games.append(gameRow(1091500, "Cyberpunk 2077", { isPlayable: false, installState: "downloading" }))
        const page = makePage({ games: games })
        page.viewMode = "list"
        let idle = null
        tryVerify(() => (idle = findChild(page, "gameRow.570")) !== null)
        const running = findChild(page, "gameRow.730")
        const downloading = findChild(page, "gameRow.1091500")
        waitForRendering(idle)

        verify(findChild(idle, "playButton").visible)
        verify(!findChild(idle, "stopButton").visible)
        compare(findChild(idle, "playButton").text, "Play")
        mouseClick(findChild(idle, "playButton"))
        compare(page.model.gamePlays, [{ appID: 570, optimizeFirst: true }])

        verify(!findChild(running, "playButton").visible, "a running game offers no Play")
        const stop = findChild(running, "stopButton")
        verify(stop.visible)
        compare(stop.text, "Stop")
        mouseClick(stop)
        compare(page.model.stops, 1)

        const blocked = findChild(downloading, "playButton")
        verify(blocked.visible && !blocked.enabled, "a game that cannot start yet has Play disabled")
        mouseClick(blocked)
        compare(page.model.gamePlays.length, 1)
        compare(page.model.stops, 1)
    }

    // The catalogue card's first button plays the installed copy tuned, or installs, or is absent.
    function test_catalogueCardPlaysOrInstalls() {
        const catalogue = createTemporaryObject(gamesComponent, testCase)
        const card = (appID, title, action, label) => ({ appID: appID, title: title, subtitle: "", recommendedNote: "",
                                                        statusLabel: "Verified Local", statusTint: "green",
                                                        isTunable: false, primaryAction: action, primaryTitle: label })
        catalogue.append(card(1174180, "Red Dead Redemption 2", "play", "Play Tuned"))
        catalogue.append(card(2246340, "Monster Hunter Wilds", "install", "Install"))
        catalogue.append(card(1085660, "Destiny 2", "", ""))
        const page = makePage({ filter: "Store", mainPane: "store", storeCatalog: catalogue })
        let played = null
        let installed = null
        let blocked = null
        tryVerify(() => (played = findChild(page, "catalogueCard.1174180")) !== null
                        && (installed = findChild(page, "catalogueCard.2246340")) !== null
                        && (blocked = findChild(page, "catalogueCard.1085660")) !== null)
        waitForRendering(played)
        verify(visibleText(findChild(played, "primaryButton"), "Play Tuned"))
        verify(visibleText(findChild(installed, "primaryButton"), "Install"))
        verify(!findChild(blocked, "primaryButton").visible, "a blocked title without a copy offers only its store page")
        mouseClick(findChild(played, "primaryButton"))
        mouseClick(findChild(installed, "primaryButton"))
        compare(page.model.gamePlays, [{ appID: 1174180, optimizeFirst: true }])
        compare(page.model.installs, [{ appID: 2246340, title: "Monster Hunter Wilds" }])
        compare(page.model.steamStorePages, [], "the buttons open no store page")
    }

    // Another store's game plays and a bottle's program launches through the page's model, each by its id.
    function test_standaloneRowsStartTheirGames() {
        const external = createTemporaryObject(gamesComponent, testCase)
        external.append({ id: "epic-1", title: "Alan Wake 2", storeName: "Epic Games", installPath: "/games/AlanWake2",
                          artPath: "/games/AlanWake2/AlanWake2.exe", artKey: "local:/games/alanwake2/alanwake2.exe", bottleName: "Epic" })
        const programs = createTemporaryObject(gamesComponent, testCase)
        programs.append({ id: "/bottles/Steam/Ubisoft/Launcher.exe", name: "Launcher", folder: "Ubisoft",
                          path: "/bottles/Steam/Ubisoft/Launcher.exe", artKey: "local:/bottles/steam/ubisoft/launcher.exe", engineLabel: "CrossOver",
                          containingFolder: "/bottles/Steam/Ubisoft" })
        const page = makePage({ filter: "Custom", mainPane: "custom", externalStoreGames: external,
                                standalonePrograms: programs })
        let row = null
        tryVerify(() => (row = findChild(page, "externalRow.epic-1")) !== null)
        waitForRendering(row)
        verify(visibleText(findChild(row, "playButton"), "Play"))
        mouseClick(findChild(row, "playButton"))
        compare(page.model.externalLaunches, ["epic-1"])
        const program = findChild(page, "programRow./bottles/Steam/Ubisoft/Launcher.exe")
        verify(visibleText(findChild(program, "launchButton"), "Launch"))
        mouseClick(findChild(program, "launchButton"))
        compare(page.model.programLaunches, ["/bottles/Steam/Ubisoft/Launcher.exe"])
    }

    // An imported row starts, ejects (only while its disc is mounted) and removes its game through the page's model.
    function test_importedRowActions() {
        const imported = createTemporaryObject(gamesComponent, testCase)
        imported.append({ id: "A1", title: "Lantern", targetPath: "/games/Lantern.exe", artKey: "local:/games/lantern.exe", workingDirectory: "/games",
                          formattedBadgeExtension: ".EXE", kindBadge: "Windows", fallbackSymbol: "gamecontroller.fill",
                          tagLine: "", startTitle: "Play", startSymbol: "play.fill", discMounted: false, offersSteamSync: true, progressKind: "", progressText: "", progressTint: "secondary", playtimeText: "" })
        imported.append({ id: "B2", title: "Courier Setup", targetPath: "/media/disc/setup.msi", artKey: "local:/media/disc/setup.msi",
                          workingDirectory: "/media/disc", formattedBadgeExtension: ".MSI", kindBadge: "Installer",
                          fallbackSymbol: "shippingbox.fill", tagLine: "", startTitle: "Run Installer",
                          startSymbol: "arrow.down.circle.fill", discMounted: true, offersSteamSync: true, progressKind: "", progressText: "", progressTint: "secondary", playtimeText: "" })
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        let game = null
        tryVerify(() => (game = findChild(page, "importedRow.A1")) !== null)
        const installer = findChild(page, "importedRow.B2")
        waitForRendering(installer)
        verify(visibleText(findChild(game, "startButton"), "Play"))
        verify(visibleText(findChild(installer, "startButton"), "Run Installer"))
        verify(!findChild(game, "ejectButton").visible, "no disc, no Eject")
        verify(visibleText(findChild(installer, "ejectButton"), "Eject"))
        mouseClick(findChild(game, "startButton"))
        mouseClick(findChild(installer, "ejectButton"))
        mouseClick(findChild(installer, "removeButton"))
        compare(page.model.importedLaunches, ["A1"])
        compare(page.model.ejects, ["B2"])
        compare(page.model.removals, ["B2"])
    }

    // Info & Art and a tap on the cover or the title open the game's detail sheet; Sync to Steam, offered to
    // Windows kinds only, goes to the page's model.
    function test_importedRowOpensItsSheetAndSyncs() {
        const imported = createTemporaryObject(gamesComponent, testCase)
        imported.append({ id: "A1", title: "Lantern", targetPath: "/games/Lantern.exe", artKey: "local:/games/lantern.exe",
                          workingDirectory: "/games", formattedBadgeExtension: ".EXE", kindBadge: "Windows",
                          fallbackSymbol: "gamecontroller.fill", tagLine: "", startTitle: "Play", startSymbol: "play.fill",
                          discMounted: false, offersSteamSync: true, progressKind: "", progressText: "", progressTint: "secondary", playtimeText: "" })
        imported.append({ id: "C3", title: "Harbor", targetPath: "/games/harbor.pkg", artKey: "local:/games/harbor.pkg",
                          workingDirectory: "/games", formattedBadgeExtension: ".PKG", kindBadge: "macOS Package",
                          fallbackSymbol: "arrow.down.doc.fill", tagLine: "", startTitle: "Run Installer",
                          startSymbol: "arrow.down.circle.fill", discMounted: false, offersSteamSync: false, progressKind: "", progressText: "", progressTint: "secondary", playtimeText: "" })
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        let row = null
        tryVerify(() => (row = findChild(page, "importedRow.A1")) !== null)
        const package_ = findChild(page, "importedRow.C3")
        waitForRendering(row)
        verify(visibleText(findChild(row, "infoButton"), "Info & Art"))
        verify(findChild(row, "syncButton").visible)
        verify(!findChild(package_, "syncButton").visible)
        mouseClick(findChild(row, "syncButton"))
        compare(page.model.steamSyncs, ["A1"])

        mouseClick(findChild(row, "infoButton"))
        compare(page.model.localDetail.gameID, "A1")
        page.model.localDetail.gameID = ""
        mouseClick(findChild(package_, "importedTitle"))
        compare(page.model.localDetail.gameID, "C3")
        page.model.localDetail.gameID = ""
        mouseClick(row, 40, row.height / 2)
        compare(page.model.localDetail.gameID, "A1", "the cover takes the tap too")
    }

    // A right click on an imported row opens its cover menu for the row's art key and local paths.
    function test_importedRowCoverMenu() {
        const imported = createTemporaryObject(gamesComponent, testCase)
        imported.append({ id: "A1", title: "Lantern", targetPath: "/games/Lantern.exe", artKey: "local:/games/lantern.exe",
                          workingDirectory: "/games", formattedBadgeExtension: ".EXE", kindBadge: "Windows",
                          fallbackSymbol: "gamecontroller.fill", tagLine: "", startTitle: "Play", startSymbol: "play.fill",
                          discMounted: false, offersSteamSync: true, progressKind: "", progressText: "", progressTint: "secondary", playtimeText: "" })
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        page.model.customArtwork = createTemporaryObject(artworkComponent, testCase)
        let row = null
        tryVerify(() => (row = findChild(page, "importedRow.A1")) !== null)
        waitForRendering(row)
        const menu = findChild(row, "coverMenu")
        compare(menu.artKey, "local:/games/lantern.exe")
        compare(menu.localTargetPath, "/games/Lantern.exe")
        compare(menu.localWorkingDir, "/games")
        mouseClick(row, 20, row.height / 2, Qt.RightButton)
        tryVerify(() => menu.opened)
        menu.close()
    }

    // A bottle program's cover and its photo button open the chooser of the program's own cover; neither launches.
    function test_bottleProgramCoverTapAndPhotoButtonChooseItsCover_data() {
        return [{ tag: "cover", control: "coverTap" }, { tag: "photo button", control: "photoButton" }]
    }
    function test_bottleProgramCoverTapAndPhotoButtonChooseItsCover(data) {
        const programs = createTemporaryObject(gamesComponent, testCase)
        programs.append({ id: "/bottles/Steam/Ubisoft/Launcher.exe", name: "Launcher", folder: "Ubisoft",
                          path: "/bottles/Steam/Ubisoft/Launcher.exe", artKey: "local:/bottles/steam/ubisoft/launcher.exe",
                          engineLabel: "CrossOver", containingFolder: "/bottles/Steam/Ubisoft" })
        const page = makePage({ filter: "Custom", mainPane: "custom", standalonePrograms: programs })
        page.model.customArtwork = createTemporaryObject(artworkComponent, testCase)
        let row = null
        tryVerify(() => (row = findChild(page, "programRow./bottles/Steam/Ubisoft/Launcher.exe")) !== null)
        waitForRendering(row)
        const photo = findChild(row, "photoButton")
        verify(photo.visible)
        compare(photo.helpText, "Upload Custom Image for Launcher")
        compare(photo.Accessible.name, "Upload custom image for Launcher")
        const menu = findChild(row, "coverMenu")
        compare(menu.dialog, null)
        if (data.control === "photoButton") mouseClick(photo)
        else mouseClick(row, 14 + 18, row.height / 2)
        tryVerify(() => menu.dialog !== null && menu.dialog.visible)
        compare(menu.dialog.title, "Choose Cover Image for Launcher")
        compare(menu.artKey, "local:/bottles/steam/ubisoft/launcher.exe")
        compare(page.model.programLaunches, [])
        menu.dialog.close()
    }

    // The window has one tool tip: over a bottle program's row it names the program's path, over its photo button
    // what the button does.
    // The texts of the tool tip the window shows now, if any: its one shared tool tip lies in the overlay.
    function toolTipTexts() {
        return findAll(T.Overlay.overlay, item => item.visible && item.text !== undefined && shownInOverlay(item))
            .map(item => item.text)
    }
    function shownInOverlay(item) {
        for (let at = item; at && at !== T.Overlay.overlay; at = at.parent) {
            if (!at.visible || at.opacity === 0) return false
        }
        return true
    }
    function test_theBottleProgramsPhotoButtonKeepsItsToolTip() {
        const programs = createTemporaryObject(gamesComponent, testCase)
        programs.append({ id: "/bottles/Steam/Ubisoft/Launcher.exe", name: "Launcher", folder: "Ubisoft",
                          path: "/bottles/Steam/Ubisoft/Launcher.exe", artKey: "local:/bottles/steam/ubisoft/launcher.exe",
                          engineLabel: "CrossOver", containingFolder: "/bottles/Steam/Ubisoft" })
        const page = makePage({ filter: "Custom", mainPane: "custom", standalonePrograms: programs })
        page.model.customArtwork = createTemporaryObject(artworkComponent, testCase)
        let row = null
        tryVerify(() => (row = findChild(page, "programRow./bottles/Steam/Ubisoft/Launcher.exe")) !== null)
        waitForRendering(row)
        const photo = findChild(row, "photoButton")
        mouseMove(row, row.width / 3, row.height / 2)
        tryVerify(() => toolTipTexts().includes("/bottles/Steam/Ubisoft/Launcher.exe"), 3000, "the row names its path")
        mouseMove(photo, photo.width / 2, photo.height / 2)
        tryVerify(() => toolTipTexts().includes("Upload Custom Image for Launcher"), 3000, "the button says what it does")
        wait(800)
        compare(toolTipTexts().filter(text => text.length > 0), ["Upload Custom Image for Launcher"])
        // Straight from outside the row onto the button: the row and the button are hovered at once.
        mouseMove(page, 1, 1)
        tryVerify(() => toolTipTexts().filter(text => text.length > 0).length === 0, 3000)
        mouseMove(photo, photo.width / 2, photo.height / 2)
        wait(1000)
        compare(toolTipTexts().filter(text => text.length > 0), ["Upload Custom Image for Launcher"])
        mouseMove(page, 1, 1)
    }

    // While a game's sheet is over the page, the wheel does not scroll the page behind it.
    function test_theWheelOverASheetLeavesThePageBehindStill_data() {
        return [{ tag: "beside the sheet", x: 20 }, { tag: "over the sheet", x: -1 }]
    }
    function test_theWheelOverASheetLeavesThePageBehindStill(data) {
        const imported = createTemporaryObject(gamesComponent, testCase)
        for (let index = 0; index < 14; ++index) {
            imported.append({ id: "A" + index, title: "Lantern " + index, targetPath: "/games/Lantern" + index + ".exe",
                              artKey: "local:/games/lantern" + index + ".exe", workingDirectory: "/games",
                              formattedBadgeExtension: ".EXE", kindBadge: "Windows", fallbackSymbol: "gamecontroller.fill",
                              tagLine: "", startTitle: "Play", startSymbol: "play.fill", discMounted: false,
                              offersSteamSync: true, progressKind: "", progressText: "", progressTint: "secondary",
                              playtimeText: "" })
        }
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        let pane = null
        tryVerify(() => (pane = findChild(page, "standalonePane")) !== null)
        waitForRendering(pane)
        verify(pane.contentItem.height > pane.height, "the pane can scroll")
        mouseWheel(pane, pane.width / 2, pane.height / 2, 0, -240)
        tryVerify(() => pane.contentY > 0, 2000, "the wheel scrolls the pane while no sheet is open")
        // The wheel's scroll settles first.
        let settled = -1
        tryVerify(() => { const now = pane.contentY; const still = now === settled; settled = now; wait(50); return still })
        const scrolled = pane.contentY
        page.model.localDetail.gameID = "A1"
        const overlay = findChild(page, "localDetailOverlay")
        tryVerify(() => overlay.visible)
        waitForRendering(page)
        mouseWheel(overlay, data.x >= 0 ? data.x : overlay.width / 2, overlay.height / 2, 0, -240)
        wait(300)
        compare(pane.contentY, scrolled)
        page.model.localDetail.gameID = ""
    }

    // The standalone pane: sections for non-empty lists, the bottle section always, its empty card with a rescan.
    function test_standalonePaneSections() {
        const imported = createTemporaryObject(gamesComponent, testCase)
        imported.append({ id: "A1", title: "Lantern", targetPath: "/games/Lantern.exe", artKey: "local:/games/lantern.exe", workingDirectory: "/games",
                          formattedBadgeExtension: ".EXE", kindBadge: "Windows", fallbackSymbol: "gamecontroller.fill",
                          tagLine: "Imported from a folder", startTitle: "Play", startSymbol: "play.fill",
                          discMounted: false, offersSteamSync: true, progressKind: "", progressText: "", progressTint: "secondary", playtimeText: "" })
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        let section = null
        tryVerify(() => (section = findChild(page, "importedSection")) !== null)
        verify(section.visible)
        verify(visibleText(section, "Imported Games & Installers (1)"))
        verify(!findChild(page, "externalSection").visible)
        const programs = findChild(page, "programSection")
        verify(visibleText(programs, "Scanned Bottle .exe Programs (0)"))
        verify(findChild(page, "noProgramsCard").visible)
        mouseClick(findChild(page, "rescanBottlesButton"))
        compare(page.model.rescans, [false])
        compare(findChild(page, "extensionBadge").text, ".EXE")
        compare(findChild(page, "tagLine").text, "Imported from a folder")
    }

    // The imported section's header builds every Windows game's kit and syncs it to Steam through the page's model, for
    // the whole list whatever the search shows.
    function test_importedSectionBuildsAndSyncsEveryKit() {
        const imported = createTemporaryObject(gamesComponent, testCase)
        imported.append({ id: "A1", title: "Lantern", targetPath: "/games/Lantern.exe", artKey: "local:/games/lantern.exe",
                          workingDirectory: "/games", formattedBadgeExtension: ".EXE", kindBadge: "Windows",
                          fallbackSymbol: "gamecontroller.fill", tagLine: "", startTitle: "Play", startSymbol: "play.fill",
                          discMounted: false, offersSteamSync: true, progressKind: "", progressText: "",
                          progressTint: "secondary", playtimeText: "" })
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        let button = null
        tryVerify(() => (button = findChild(page, "syncAllButton")) !== null)
        waitForRendering(button)
        verify(button.visible)
        verify(visibleText(button, "Build Icons, Art & Sync to Steam"))
        compare(button.helpText, "Extract icons, Hero/Box Art & binary info from every .iso/.exe/.app and sync into Steam")
        mouseClick(button)
        compare(page.model.steamSyncAlls, 1)
        compare(page.model.steamSyncs, [], "not the row's own sync")
        imported.clear()
        verify(!findChild(page, "importedSection").visible, "no imported game, no section and no button")
    }

    // A game's row shows its completion beside a trophy, or "Verified" beside a seal, or no badge at all.
    function test_importedRowProgressBadges_data() {
        return [
            { tag: "completion below half", kind: "completion", text: "38%", tint: "accent", symbol: "trophy.fill",
              weight: Font.Bold },
            { tag: "completion from half", kind: "completion", text: "50%", tint: "green", symbol: "trophy.fill",
              weight: Font.Bold },
            { tag: "verified", kind: "verified", text: "Verified", tint: "green", symbol: "checkmark.seal.fill",
              weight: Font.DemiBold },
            { tag: "none", kind: "", text: "", tint: "secondary", symbol: "", weight: 0 },
        ]
    }
    function test_importedRowProgressBadges(data) {
        const imported = createTemporaryObject(gamesComponent, testCase)
        imported.append({ id: "A1", title: "Lantern", targetPath: "/games/Lantern.exe", artKey: "local:/games/lantern.exe",
                          workingDirectory: "/games", formattedBadgeExtension: ".EXE", kindBadge: "Windows",
                          fallbackSymbol: "gamecontroller.fill", tagLine: "", startTitle: "Play", startSymbol: "play.fill",
                          discMounted: false, offersSteamSync: true, progressKind: data.kind, progressText: data.text,
                          progressTint: data.tint, playtimeText: "" })
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        let row = null
        tryVerify(() => (row = findChild(page, "importedRow.A1")) !== null)
        waitForRendering(row)
        const badge = findChild(row, "progressBadge")
        compare(badge.visible, data.kind !== "")
        if (data.kind === "")
            return
        verify(visibleText(badge, data.text))
        compare(badge.symbol, data.symbol)
        compare(badge.symbolColor, TolvaneTheme[data.tint])
        compare(badge.weight, data.weight)
        verify(badge.x > findChild(row, "kindBadge").x, "after the kind badge")
    }

    // The header's toggle flips the cinema controller's setting for classic games and says which way it is set;
    // without a controller (no desktop) there is nothing to toggle.
    function test_autoFullScreenToggleFlipsTheControllersSetting() {
        const imported = createTemporaryObject(gamesComponent, testCase)
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        let toggle = null
        tryVerify(() => (toggle = findChild(page, "autoFullScreenToggle")) !== null)
        verify(!toggle.visible)

        const controller = createTemporaryObject(fullScreenComponent, testCase)
        page.model.fullScreen = controller
        verify(toggle.visible)
        verify(visibleText(toggle, "Auto Full Screen: On"))
        waitForRendering(toggle)
        mouseClick(toggle)
        verify(!controller.autoFullScreenClassicGames)
        verify(visibleText(toggle, "Auto Full Screen: Off"))
        verify(!visibleText(toggle, "Auto Full Screen: On"))
        mouseClick(toggle)
        verify(controller.autoFullScreenClassicGames)
        verify(visibleText(toggle, "Auto Full Screen: On"))
    }

    // Reveal shows an imported game in the file manager through the page's model, and says so in this system's words.
    function test_importedRowRevealsItsGame() {
        const imported = createTemporaryObject(gamesComponent, testCase)
        imported.append({ id: "A1", title: "Lantern", targetPath: "/games/Lantern.exe", artKey: "local:/games/lantern.exe", workingDirectory: "/games",
                          formattedBadgeExtension: ".EXE", kindBadge: "Windows", fallbackSymbol: "gamecontroller.fill",
                          tagLine: "", startTitle: "Play", startSymbol: "play.fill", discMounted: false, offersSteamSync: true, progressKind: "", progressText: "", progressTint: "secondary", playtimeText: "" })
        const page = makePage({ filter: "Custom", mainPane: "custom", importedGames: imported })
        let row = null
        tryVerify(() => (row = findChild(page, "importedRow.A1")) !== null)
        waitForRendering(row)
        const reveal = findChild(row, "revealButton")
        verify(reveal.visible)
        compare(reveal.helpText, "Reveal in Files")
        compare(reveal.accessibleLabel, "Reveal Lantern in Files")
        mouseClick(reveal)
        compare(page.model.reveals, ["A1"])
    }

    // Every symbol the page draws is in the design system's map.
    function test_everySymbolIsMapped() {
        const games = createTemporaryObject(gamesComponent, testCase)
        games.append(gameRow(1, "One", { isTunable: true, statusBadge: "downloading", downloadBadgeText: "Downloading",
                                         playtimeText: "5 min", achievementText: "50%", achievementPercent: 50 }))
        const page = makePage({ games: games, launcherItems: [] })
        const panes = ["games", "store", "custom", "noEngine", "emptyLibrary", "noMatch"]
        for (const pane of panes) {
            page.model.mainPane = pane
            page.model.filter = pane === "store" ? "Store" : pane === "custom" ? "Custom" : "All"
            wait(0)
            for (const icon of findAll(page, item => item.symbol !== undefined && item.font !== undefined
                                                     && item.font.family === "Material Icons" && item.symbol !== "")) {
                verify(icon.text !== "", pane + ": symbol " + icon.symbol + " is not mapped")
            }
        }
    }
}
