import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Shell
import "../fakes"

TestCase {
    id: testCase
    name: "MainShell"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    // The store's published state and operations that the shell uses.
    Component {
        id: storeComponent
        FakeStore {}
    }

    // A launch under way: the countdown the banner and the pill read.
    Component {
        id: countdownComponent
        FakeLaunchCountdown {}
    }

    Component {
        id: sheetView
        Item { objectName: "sheetView"; implicitWidth: 300; implicitHeight: 200 }
    }

    Component {
        id: shellComponent
        MainShell { width: 1180; height: 740; reduceMotion: true }
    }

    // The stores outlive their shells, as the application's store does: each is destroyed before the next test.
    property var stores: []

    function init() { dropStores() }
    function cleanupTestCase() { dropStores() }
    function dropStores() {
        for (const store of stores) store.destroy()
        stores = []
    }

    function makeShell(storeProperties, shellProperties) {
        const store = storeComponent.createObject(testCase, storeProperties || {})
        stores.push(store)
        const props = Object.assign({ store: store }, shellProperties || {})
        return createTemporaryObject(shellComponent, testCase, props)
    }

    // A typed query moves to the library unless it is only spaces or tabs.
    function test_typedQuerySwitchesToTheLibrary_data() {
        return [
            { tag: "spaces only", start: "home", query: "   ", section: "home" },
            { tag: "tabs and spaces", start: "consoles", query: " \t ", section: "consoles" },
            { tag: "text after spaces", start: "home", query: "  x", section: "library" },
            { tag: "from telemetry", start: "telemetry", query: "doom", section: "library" },
            { tag: "a line break is content", start: "home", query: "\n", section: "library" },
            { tag: "already on the library", start: "library", query: "x", section: "library" }
        ]
    }

    function test_typedQuerySwitchesToTheLibrary(data) {
        const shell = makeShell({ selectedSection: data.start })
        shell.store.searchQuery = data.query
        compare(shell.store.selectedSection, data.section)
    }

    function test_searchCommandShowsAndFocusesTheField() {
        const shell = makeShell({ selectedSection: "consoles" })
        const capsule = shell.canvas.header.searchCapsule
        verify(!capsule.visible)
        shell.store.focusSearchTrigger = 5
        verify(shell.showSearchOverlay)
        verify(capsule.visible)
        tryVerify(function() { return capsule.field.activeFocus })
        keyClick(Qt.Key_Z)
        compare(shell.store.searchQuery, "z")
        compare(shell.store.selectedSection, "library")
        // Only the clear button takes the overlay away.
        mouseClick(findChild(capsule, "clearSearch"))
        compare(shell.store.searchQuery, "")
        verify(!shell.showSearchOverlay)
        verify(capsule.visible, "the capsule stays on the library")
    }

    // Outside the library the clear button removes the capsule even when the query was already empty.
    function test_clearOnAnotherSectionHidesTheCapsule() {
        const shell = makeShell({ selectedSection: "home" })
        shell.toggleSearchOverlay()
        const capsule = shell.canvas.header.searchCapsule
        verify(capsule.visible)
        mouseClick(findChild(capsule, "clearSearch"))
        verify(!capsule.visible)
        verify(!shell.canvas.header.visible, "home at rest has no header")
    }

    function test_railWritesTheStore() {
        const shell = makeShell({ selectedSection: "home" })
        mouseClick(findChild(shell.rail, "rail.performance"))
        compare(shell.store.selectedSection, "benchmark")
        mouseClick(findChild(shell.rail, "rail.performance"))
        compare(shell.store.selectedSection, "telemetry")
        mouseClick(findChild(shell.rail, "utility.refresh"))
        compare(shell.store.rescans, [true])
        mouseClick(findChild(shell.rail, "utility.search"))
        verify(shell.showSearchOverlay)
        mouseClick(findChild(shell.rail, "utility.search"))
        verify(!shell.showSearchOverlay)
    }

    function test_hudSwitchFlipsTheStoresFlag() {
        const shell = makeShell()
        const hud = findChild(shell.rail, "utility.hud")
        verify(hud.enabled)
        mouseClick(hud)
        verify(shell.store.bottleSwitches.hudVisible)
        compare(hud.helpText, "MangoHud overlay: On (Ctrl+Shift+H)")
        mouseClick(hud)
        verify(!shell.store.bottleSwitches.hudVisible)
    }

    // The rail and the header's switcher animate the page change; a write to the store (the menus, the typed
    // query) changes the page at once.
    function test_onlyTheShellsSelectionAnimates() {
        const shell = makeShell({ selectedSection: "home" }, { reduceMotion: false })
        const loader = shell.canvas.route.page.parent
        mouseClick(findChild(shell.rail, "rail.library"))
        compare(shell.store.selectedSection, "library")
        verify(loader.opacity < 1)
        tryCompare(loader, "opacity", 1, 1000)
        shell.store.selectedSection = "consoles"
        compare(loader.opacity, 1)
        mouseClick(findChild(shell.rail, "rail.consoles"))
        compare(loader.opacity, 1, "pressing the active single-section icon changes nothing")
        shell.store.selectedSection = "home"
        compare(loader.opacity, 1)
    }

    function test_headerSwitcherWritesTheStore() {
        const shell = makeShell({ selectedSection: "engines" })
        mouseClick(findChild(shell.canvas.header, "switch.diagnostics"))
        compare(shell.store.selectedSection, "diagnostics")
        compare(findChild(shell.canvas.route, "page.diagnostics") !== null, true)
    }

    function test_bannerDismissClearsTheNotice() {
        const shell = makeShell({ bannerNotice: "Benchmark saved." })
        waitForRendering(shell)
        mouseClick(findChild(shell.canvas, "dismissBanner"))
        compare(shell.store.bannerNotice, "")
    }

    // Each sheet follows its flag; closing it with Escape clears the flag and leaves the others alone.
    function test_sheetsFollowTheirFlags_data() {
        return [
            { tag: "tutorial", flag: "showTutorial", sheet: "tutorialSheet", view: "tutorialView" },
            { tag: "legal", flag: "showLegal", sheet: "legalSheet", view: "legalView" },
            { tag: "gamer profile", flag: "showGamerProfile", sheet: "gamerProfileSheet", view: "gamerProfileView" }
        ]
    }

    function test_sheetsFollowTheirFlags(data) {
        const views = {}
        views[data.view] = sheetView
        const shell = makeShell({}, views)
        const sheet = findChild(shell, data.sheet)
        verify(!sheet.visible)
        shell.store[data.flag] = true
        tryVerify(function() { return sheet.opened })
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return !sheet.visible })
        compare(shell.store[data.flag], false)
        shell.store[data.flag] = true
        tryVerify(function() { return sheet.opened }, 2000, "the sheet opens again")
        shell.store[data.flag] = false
        tryVerify(function() { return !sheet.visible })
    }

    function test_sheetWithoutItsViewStaysClosed() {
        const shell = makeShell()
        shell.store.showTutorial = true
        wait(50)
        verify(!findChild(shell, "tutorialSheet").visible)
        compare(shell.store.showTutorial, true, "the flag is left as set")
    }

    // The rail offers a sheet only when the shell has its view.
    function test_railOffersOnlyTheSheetsTheShellHas() {
        const bare = makeShell()
        verify(!bare.rail.gamerProfileAvailable && !bare.rail.tourAvailable && !bare.rail.legalAvailable)
        verify(!findChild(bare.rail, "utility.profile").visible)
        const full = makeShell({}, { tutorialView: sheetView, legalView: sheetView, gamerProfileView: sheetView })
        verify(full.rail.gamerProfileAvailable && full.rail.tourAvailable && full.rail.legalAvailable)
        verify(findChild(full.rail, "utility.profile").visible)
        mouseClick(findChild(full.rail, "utility.profile"))
        verify(full.store.showGamerProfile)
    }

    function test_menuRaisesTheSheetFlags() {
        const shell = makeShell()
        const rail = shell.rail
        rail.tourRequested()
        rail.legalRequested()
        rail.gamerProfileRequested()
        verify(shell.store.showTutorial && shell.store.showLegal && shell.store.showGamerProfile)
    }

    // Visiting every section (through the store, as the menu does) builds each page once, without warnings.
    function test_visitEverySection() {
        const shell = makeShell()
        for (const section of StudioSections.all) {
            shell.store.selectedSection = section
            waitForRendering(shell)
            compare(shell.canvas.route.page.objectName, "page." + section)
        }
    }

    Component {
        id: appModelComponent
        FakeAppModel {}
    }

    // The phase bar and the running game follow the store's application model.
    function test_applicationModelDrivesThePhaseBarAndThePill() {
        const appModel = createTemporaryObject(appModelComponent, testCase)
        const store = storeComponent.createObject(testCase, { selectedSection: "home" })
        stores.push(store)
        store.appModel = appModel
        const shell = createTemporaryObject(shellComponent, testCase, { store: store })
        const bar = shell.canvas.phaseBar
        verify(bar.visible)
        compare(findChild(bar, "phaseMessage").text, "Checking engines and Steam library…")
        appModel.phaseName = "failed"
        appModel.phaseMessage = "No engine found: install CrossOver or Whisky, and Tolvane will drive it."
        verify(findChild(bar, "rescan").visible)
        compare(bar.crossOverAddress, appModel.crossOverPage, "the engines' pages come from the settings")
        compare(bar.whiskyAddress, appModel.whiskyPage)
        waitForRendering(shell)
        mouseClick(findChild(bar, "rescan"))
        compare(store.bootstraps, 1)
        appModel.phaseName = "ready"
        verify(!bar.visible)
        verify(!shell.canvas.header.visible)
        appModel.running = "Hades"
        verify(shell.canvas.header.visible, "a running game brings the header to the home page")
        compare(findChild(shell.canvas.header, "runningGamePill").title, "Hades")
        verify(findChild(shell.rail, "rail.home").statusDot === "pulse")
    }

    // A detection that ended without Steam in the bottle stays told on the page the user is on, after the tour too,
    // and its button runs the detection again, which installs Steam.
    function test_aBottleWithoutSteamStaysToldWithItsInstallation() {
        const appModel = createTemporaryObject(appModelComponent, testCase, { phaseName: "ready" })
        const store = storeComponent.createObject(testCase, { selectedSection: "home", showTutorial: true })
        stores.push(store)
        store.appModel = appModel
        const shell = createTemporaryObject(shellComponent, testCase, { store: store })
        const bar = shell.canvas.phaseBar
        verify(!bar.visible)
        appModel.steamMissingMessage = "Steam Bottle Needed: Steam is not installed in “Steam”."
        store.showTutorial = false
        waitForRendering(shell)
        verify(bar.visible)
        compare(findChild(bar, "phaseMessage").text, appModel.steamMissingMessage)
        mouseClick(findChild(bar, "installSteam"))
        compare(store.bootstraps, 1)
        store.selectedSection = "library"
        waitForRendering(shell)
        verify(bar.visible, "every page shows it")
        appModel.steamMissingMessage = ""
        verify(!bar.visible)
    }

    // The system icon carries the orange dot while the application model finds no Windows engine.
    function test_systemIconMarksAMissingEngine() {
        const appModel = createTemporaryObject(appModelComponent, testCase)
        const store = storeComponent.createObject(testCase, { selectedSection: "home" })
        stores.push(store)
        store.appModel = appModel
        const shell = createTemporaryObject(shellComponent, testCase, { store: store })
        const system = findChild(shell.rail, "rail.system")
        compare(system.statusDot, "")
        appModel.windowsEngineMissing = true
        compare(system.statusDot, "orange")
        verify(findChild(system, "statusMark").visible)
        appModel.windowsEngineMissing = false
        compare(system.statusDot, "")
        verify(!findChild(system, "statusMark").visible)
    }

    // While the countdown runs and is not ready its banner shows above the page, and the header's pill carries
    // its title and badge; the pill's minimise brings the game forward first.
    function test_countdownShowsItsBannerAndDrivesThePill() {
        const countdown = createTemporaryObject(countdownComponent, testCase)
        const store = storeComponent.createObject(testCase, { launchCountdown: countdown })
        stores.push(store)
        const shell = createTemporaryObject(shellComponent, testCase, { store: store })
        const slot = findChild(shell.canvas, "countdownSlot")
        verify(slot.visible)
        verify(findChild(slot, "launchCountdownBanner") !== null)
        verify(shell.canvas.header.visible)
        const pill = findChild(shell.canvas.header, "runningGamePill")
        compare(pill.title, "Tiny Game")
        compare(pill.badgeText, "0:30 left")
        waitForRendering(shell)
        mouseClick(findChild(pill, "pill.minimize"))
        compare(store.windowsBroughtForward, 1)
        compare(countdown.minimized, 1)
        mouseClick(findChild(pill, "pill.stop"))
        compare(store.stops, 1)
        countdown.stage = "ready"
        verify(!slot.visible)
        countdown.stage = "idle"
        verify(slot.visible, "an active countdown in any stage but ready shows its banner")
        countdown.isActive = false
        verify(!slot.visible)
    }

    Component {
        id: fullScreenComponent
        FakeFullScreen {}
    }

    // With the cinema controller the rail's menu, the header's pill and the banner offer the game's full screen
    // (through the store) and the rail's menu the quick game controls; without it none of them is there.
    function test_cinemaControlsReachTheControllerAndTheStore() {
        // The countdowns outlive the shells, as the stores do.
        const bareCountdown = countdownComponent.createObject(testCase)
        stores.push(bareCountdown)
        const bare = makeShell({ launchCountdown: bareCountdown })
        verify(!bare.rail.quickControlsAvailable && !bare.rail.gameFullScreenAvailable)
        verify(!findChild(findChild(bare.canvas.header, "runningGamePill"), "pill.fullScreen").visible)
        verify(!findChild(findChild(bare.canvas, "launchCountdownBanner"), "fullScreen").visible)

        const fullScreen = fullScreenComponent.createObject(testCase)
        stores.push(fullScreen)
        const countdown = countdownComponent.createObject(testCase)
        stores.push(countdown)
        const shell = makeShell({ launchCountdown: countdown, fullScreen: fullScreen })
        waitForRendering(shell)
        const more = findChild(shell.rail, "utility.more")
        const quickItem = findChild(more.menu, "menu.quickControls")
        const gameItem = findChild(more.menu, "menu.gameFullScreen")
        mouseClick(more)
        tryVerify(function() { return more.menu.opened })
        verify(quickItem.visible && gameItem.visible)
        more.menu.close()
        compare(gameItem.text, "Full Screen Active Game")
        quickItem.triggered()
        compare(fullScreen.asked, ["present menu"])
        gameItem.triggered()
        compare(shell.store.gameFullScreenToggles, 1)

        const pillButton = findChild(findChild(shell.canvas.header, "runningGamePill"), "pill.fullScreen")
        verify(pillButton.visible)
        mouseClick(pillButton)
        compare(shell.store.gameFullScreenToggles, 2)
        const bannerButton = findChild(findChild(shell.canvas, "launchCountdownBanner"), "fullScreen")
        verify(bannerButton.visible)
        mouseClick(bannerButton)
        compare(shell.store.gameFullScreenToggles, 3)

        fullScreen.isGameCinemaActive = true
        compare(gameItem.text, "Exit Game Cinema Full Screen")
        compare(pillButton.helpText, "Exit Game Full Screen (Meta+Ctrl+G)")
    }

    function test_appVersionFallsBack() {
        const shell = makeShell()
        compare(shell.appVersion, Qt.application.version.length > 0 ? Qt.application.version : "8.0")
    }

    Component {
        id: webBrowserComponent
        QtObject {
            property bool isImmersiveFullScreen: false
            property bool hasActiveEntry: false
        }
    }

    // The rail and the header leave the web games page while its stage is immersive; the header also while a game
    // is open there. Elsewhere both stay.
    function test_immersiveWebStageHidesTheRail_data() {
        return [
            { tag: "hub", section: "webGames", open: false, immersive: false, rail: true, header: true },
            { tag: "stage", section: "webGames", open: true, immersive: false, rail: true, header: false },
            { tag: "immersive stage", section: "webGames", open: true, immersive: true, rail: false, header: false },
            { tag: "other section", section: "library", open: true, immersive: true, rail: true, header: true }
        ]
    }

    function test_immersiveWebStageHidesTheRail(data) {
        const browser = createTemporaryObject(webBrowserComponent, testCase,
                                              { hasActiveEntry: data.open, isImmersiveFullScreen: data.immersive })
        const shell = makeShell({ selectedSection: data.section, webBrowser: browser })
        compare(shell.rail.visible, data.rail)
        compare(shell.rail.width, data.rail ? 64 : 0)
        compare(shell.canvas.width, data.rail ? 1180 - 64 : 1180)
        compare(shell.canvas.headerShown, data.header)
        browser.isImmersiveFullScreen = false
        verify(shell.rail.visible, "leaving immersive mode brings the rail back")
    }
}
