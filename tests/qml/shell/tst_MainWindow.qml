import QtQuick
import QtQuick.Window
import QtTest
import Tolvane.AboutFixtures
import Tolvane.Shell
import "../fakes"

TestCase {
    id: testCase
    name: "MainWindow"
    width: 200
    height: 100
    visible: true
    when: windowShown

    // The store's side of the contract the window uses, recording the calls it receives.
    Component {
        id: storeComponent
        FakeStore {
            id: store
            optimizer: FakeOptimizer { store: store }
            appModel: FakeAppModel {}
            steamLibrary: FakeSteamLibrary {}
        }
    }

    // The same with the cinema full-screen controller.
    Component {
        id: cinemaStoreComponent
        FakeStore {
            id: cinemaStore
            optimizer: FakeOptimizer { store: cinemaStore }
            appModel: FakeAppModel {}
            steamLibrary: FakeSteamLibrary {}
            fullScreen: FakeFullScreen {}
        }
    }

    Component {
        id: windowComponent
        MainWindow { visible: true }
    }

    function makeWindow(component) {
        // The store outlives every window, as the application's does.
        const store = (component || storeComponent).createObject(testCase)
        const window = createTemporaryObject(windowComponent, testCase,
                                             { store: store, settingsModel: settingsModelComponent.createObject(testCase) })
        verify(window !== null)
        return window
    }

    function menuTitled(window, title) {
        const bar = window.menuBar
        for (let i = 0; i < bar.count; ++i) {
            const menu = bar.menuAt(i)
            if (menu.title === title) return menu
        }
        fail("no menu " + title)
    }

    // The actions of the items the menu shows when it opens.
    function actionsOf(menu) {
        menu.open()
        const actions = []
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item && item.action && item.visible && item.height > 0) actions.push(item.action)
        }
        menu.close()
        return actions
    }

    // A sheet's view, as the window gets one once the sheet exists.
    Component {
        id: sheetView
        Item {}
    }

    function actionNamed(menu, text) {
        const found = actionsOf(menu).filter(action => action.text === text)
        compare(found.length, 1, text)
        return found[0]
    }

    function test_windowGeometryAndTitle() {
        const window = makeWindow()
        compare(window.title, "Tolvane Studio")
        // The shell gets the whole size; the menu bar comes on top of it.
        verify(window.menuBar.height > 0)
        const shell = findChild(window.contentItem, "mainShell")
        compare(shell.width, 1180)
        compare(shell.height, 740)
        compare(window.width, 1180)
        compare(window.height, 740 + window.menuBar.height)
        compare(window.minimumWidth, 960)
        compare(window.minimumHeight, 620 + window.menuBar.height)
        compare([0, 1, 2].map(i => window.menuBar.menuAt(i).title), ["Tolvane Studio", "Workspace", "Game"])
    }

    function test_workspaceItems_data() {
        return [
            { tag: "Command Center", shortcut: "Ctrl+1", section: "home" },
            { tag: "Game Library", shortcut: "Ctrl+2", section: "library" },
            { tag: "Benchmark Lab", shortcut: "Ctrl+3", section: "benchmark" },
            { tag: "Engines & Bottles", shortcut: "Ctrl+4", section: "engines" },
            { tag: "Performance", shortcut: "Ctrl+5", section: "telemetry" },
            { tag: "iPhone & Streaming", shortcut: "Ctrl+6", section: "remote" },
            { tag: "Controllers", shortcut: "Ctrl+7", section: "input" },
            { tag: "Diagnostics", shortcut: "Ctrl+8", section: "diagnostics" },
            { tag: "Zovavov", shortcut: "Ctrl+9", section: "consoles" },
            { tag: "Instant Web Games", shortcut: "Ctrl+0", section: "webGames" }
        ]
    }

    function test_workspaceItems(data) {
        const window = makeWindow()
        const action = actionNamed(menuTitled(window, "Workspace"), data.tag)
        compare(action.shortcut, data.shortcut)
        verify(action.enabled)
        window.store.selectedSection = data.section === "home" ? "library" : "home"
        action.trigger()
        compare(window.store.selectedSection, data.section)
    }

    function test_workspaceMenuOrder() {
        const window = makeWindow()
        compare(actionsOf(menuTitled(window, "Workspace")).map(action => action.text), [
            "Command Center", "Game Library", "Benchmark Lab", "Engines & Bottles", "Performance",
            "iPhone & Streaming", "Controllers", "Diagnostics", "Zovavov", "Instant Web Games",
            "Search Games…", "Full Screen Tolvane Window"])
    }

    // What each shown row of a menu puts on screen: its text and its shortcut label.
    function rowsOf(menu) {
        menu.open()
        const rows = []
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (!item || !item.action || !item.visible || item.height <= 0) continue
            const label = findChild(item, "shortcutLabel")
            rows.push({ text: item.text, shortcut: label ? label.text : "", width: item.width,
                        needed: item.implicitWidth })
        }
        menu.close()
        return rows
    }

    function test_menuRowsShowAmpersandsAndShortcuts_data() {
        return [
            { tag: "Engines & Bottles", menu: "Workspace", text: "Engines & Bottles", shortcut: "Ctrl+4" },
            { tag: "iPhone & Streaming", menu: "Workspace", text: "iPhone & Streaming", shortcut: "Ctrl+6" },
            { tag: "Command Center", menu: "Workspace", text: "Command Center", shortcut: "Ctrl+1" },
            { tag: "Full Screen Tolvane Window", menu: "Workspace", text: "Full Screen Tolvane Window",
              shortcut: "Meta+Ctrl+F" },
            { tag: "Rescan Library & Hardware", menu: "Game", text: "Rescan Library & Hardware", shortcut: "Ctrl+R" },
            { tag: "Run Hardware Benchmark", menu: "Game", text: "Run Hardware Benchmark", shortcut: "Ctrl+Shift+B" },
            { tag: "Settings…", menu: "Tolvane Studio", text: "Settings…", shortcut: "Ctrl+," }
        ]
    }

    // A row shows its action's text as written, "&" and all, and the shortcut beside it.
    function test_menuRowsShowAmpersandsAndShortcuts(data) {
        const window = makeWindow()
        const menu = menuTitled(window, data.menu)
        const action = actionNamed(menu, data.tag)
        const row = rowsOf(menu).filter(row => row.text === data.text)
        compare(row.length, 1, data.text)
        compare(row[0].shortcut, data.shortcut)
        verify(row[0].width >= row[0].needed, "the row is wide enough for its text and shortcut")
        compare(action.text, data.tag)
    }

    function test_searchTwiceAddsTwo() {
        const window = makeWindow()
        const search = actionNamed(menuTitled(window, "Workspace"), "Search Games…")
        compare(search.shortcut, "Ctrl+F")
        search.trigger()
        search.trigger()
        compare(window.store.focusSearchTrigger, 2)
    }

    function test_fullScreenTitleFollowsTheWindow() {
        const window = makeWindow()
        const menu = menuTitled(window, "Workspace")
        const action = actionNamed(menu, "Full Screen Tolvane Window")
        compare(action.shortcut, "Meta+Ctrl+F")
        menu.isTolvaneFullScreen = true
        compare(action.text, "Exit Tolvane Full Screen")
        menu.isTolvaneFullScreen = false
        compare(action.text, "Full Screen Tolvane Window")
    }

    Component {
        id: webBrowserComponent
        QtObject {
            property bool isImmersiveFullScreen: false
            property bool hasActiveEntry: true
        }
    }

    // An immersive web game takes the menu bar's row too; the shell starts right at the window's top.
    function test_immersiveWebStageHidesTheMenuBar() {
        const window = makeWindow()
        const browser = createTemporaryObject(webBrowserComponent, testCase)
        window.store.webBrowser = browser
        window.store.selectedSection = "webGames"
        verify(window.menuBar.visible)
        const shell = findChild(window.contentItem, "mainShell")
        const below = shell.mapToItem(null, 0, 0).y
        verify(below > 0)
        browser.isImmersiveFullScreen = true
        verify(!window.menuBar.visible)
        tryCompare(shell, "y", 0)
        compare(shell.mapToItem(null, 0, 0).y, 0)
        window.store.selectedSection = "library"
        verify(window.menuBar.visible, "another section keeps its menus")
        browser.isImmersiveFullScreen = false
        window.store.selectedSection = "webGames"
        verify(window.menuBar.visible)
        compare(shell.mapToItem(null, 0, 0).y, below)
    }

    function test_sheetItems_data() {
        return [
            { tag: "Gamer Profile, Level & Saves Vault", menu: "Game", name: "gamerProfile", shortcut: "Shift+Ctrl+P",
              view: "gamerProfileView", flag: "showGamerProfile" },
            { tag: "First-Install Setup Tour…", menu: "Game", name: "tour", shortcut: "Shift+Ctrl+T",
              view: "tutorialView", flag: "showTutorial" },
            { tag: "About Tolvane Studio & Copyright…", menu: "Tolvane Studio", name: "about", shortcut: undefined,
              view: "legalView", flag: "showLegal" }
        ]
    }

    // An item that would raise a sheet the window cannot show is left out, its shortcut off with it.
    function test_sheetItems(data) {
        const window = makeWindow()
        const menu = menuTitled(window, data.menu)
        compare(actionsOf(menu).filter(action => action.text === data.tag).length, 0)
        const hidden = findChild(menu, data.name)
        verify(hidden !== null)
        verify(!hidden.enabled)
        hidden.trigger()
        verify(!window.store[data.flag])

        findChild(window.contentItem, "mainShell")[data.view] = sheetView
        const action = actionNamed(menu, data.tag)
        compare(action.shortcut, data.shortcut)
        verify(action.enabled)
        action.trigger()
        verify(window.store[data.flag])
    }

    // Given the facts of the build, the about item shows the about sheet, whose Close clears the store's flag.
    function test_aboutSheetShowsTheBuildAndCloses() {
        const store = storeComponent.createObject(testCase)
        const window = createTemporaryObject(windowComponent, testCase, { store: store, aboutFacts: UnversionedBuild })
        actionNamed(menuTitled(window, "Tolvane Studio"), "About Tolvane Studio & Copyright…").trigger()
        verify(store.showLegal)
        const sheet = findChild(findChild(window.contentItem, "mainShell"), "legalSheet")
        tryVerify(function() { return sheet.opened })
        const about = sheet.contentItem.item
        compare(findChild(about, "versionPill").text, "v8.0 (80)")
        mouseClick(findChild(about, "closeAbout"))
        compare(store.showLegal, false)
        tryVerify(function() { return !sheet.visible })
    }

    function test_rescanIsUserStarted() {
        const window = makeWindow()
        const action = actionNamed(menuTitled(window, "Game"), "Rescan Library & Hardware")
        compare(action.shortcut, "Ctrl+R")
        action.trigger()
        compare(window.store.rescans, [true])
    }

    function test_benchmarkOpensItsPageFirst() {
        const window = makeWindow()
        const action = actionNamed(menuTitled(window, "Game"), "Run Hardware Benchmark")
        compare(action.shortcut, "Shift+Ctrl+B")
        action.trigger()
        compare(window.store.selectedSection, "benchmark")
        compare(window.store.optimizer.sectionsAtRun, ["benchmark"])
    }

    function test_openSteamInBottle() {
        const window = makeWindow()
        const action = actionNamed(menuTitled(window, "Game"), "Open Steam in Bottle")
        compare(action.shortcut, "Shift+Ctrl+O")
        action.trigger()
        compare(window.store.steamOpened, 1)
    }

    function test_hudItemFollowsTheSwitch() {
        const window = makeWindow()
        const menu = menuTitled(window, "Game")
        const action = actionNamed(menu, "Show MangoHud Overlay")
        compare(action.shortcut, "Shift+Ctrl+H")
        verify(action.enabled)
        action.trigger()
        compare(window.store.hudRequests, [true])
        compare(action.text, "Hide MangoHud Overlay")
        action.trigger()
        compare(window.store.hudRequests, [true, false])
        compare(action.text, "Show MangoHud Overlay")
    }

    function test_bringGameWindowForward() {
        const window = makeWindow()
        const action = actionNamed(menuTitled(window, "Game"), "Bring Game Window Forward")
        compare(action.shortcut, "Shift+Ctrl+F")
        action.trigger()
        compare(window.store.windowsBroughtForward, 1)
    }

    // Playable selection and no launch under way; stopping only while a game name is known.
    function test_playAndStopFollowTheirRules() {
        const window = makeWindow()
        const menu = menuTitled(window, "Game")
        const play = actionNamed(menu, "Optimize & Play Selected")
        const stop = actionNamed(menu, "Stop Running Game")
        compare(play.shortcut, "Ctrl+Return")
        compare(stop.shortcut, "Ctrl+.")
        verify(!play.enabled)
        verify(!stop.enabled)
        window.store.steamLibrary.selectedGamePlayable = true
        verify(play.enabled)
        window.store.optimizer.launching = true
        verify(!play.enabled)
        window.store.optimizer.launching = false
        play.trigger()
        compare(window.store.plays, [true])
        window.store.appModel.running = "Tiny Game"
        verify(stop.enabled)
        stop.trigger()
        compare(window.store.stops, 1)
    }

    function test_openSteamStoreOpensTheHomePage() {
        const window = makeWindow()
        const action = actionNamed(menuTitled(window, "Game"), "Open Steam Store")
        compare(action.shortcut, "Shift+Ctrl+S")
        action.trigger()
        compare(window.store.steamStorePages, [null])
    }

    function test_gameMenuOrder() {
        const window = makeWindow()
        const menu = menuTitled(window, "Game")
        compare(actionsOf(menu).map(action => action.text), [
            "Optimize & Play Selected", "Stop Running Game",
            "Bring Game Window Forward", "Rescan Library & Hardware", "Show MangoHud Overlay",
            "Run Hardware Benchmark", "Open Steam Store", "Open Steam in Bottle"])
        const shell = findChild(window.contentItem, "mainShell")
        shell.gamerProfileView = sheetView
        shell.tutorialView = sheetView
        compare(actionsOf(menu).map(action => action.text), [
            "Optimize & Play Selected", "Stop Running Game",
            "Gamer Profile, Level & Saves Vault", "Bring Game Window Forward", "Rescan Library & Hardware",
            "Show MangoHud Overlay",
            "Run Hardware Benchmark", "Open Steam Store", "Open Steam in Bottle", "First-Install Setup Tour…"])
    }

    // The cinema items act on the controller; the toggle goes through the store, which logs and shows its answer.
    function test_cinemaItemsActOnTheController() {
        const window = makeWindow(cinemaStoreComponent)
        const menu = menuTitled(window, "Game")
        compare(actionsOf(menu).map(action => action.text).slice(0, 5), [
            "Optimize & Play Selected", "Stop Running Game", "Full Screen Active Game",
            "Quick Game Controls (Full Screen / Files / Close)", "Minimize Active Game to Files"])
        const fullScreen = window.store.fullScreen
        const toggle = actionNamed(menu, "Full Screen Active Game")
        compare(toggle.shortcut, "Meta+Ctrl+G")
        toggle.trigger()
        compare(window.store.gameFullScreenToggles, 1)
        fullScreen.isGameCinemaActive = true
        compare(toggle.text, "Exit Game Full Screen")

        const quick = actionNamed(menu, "Quick Game Controls (Full Screen / Files / Close)")
        compare(quick.shortcut, "Ctrl+Alt+S")
        quick.trigger()
        quick.trigger()
        actionNamed(menu, "Minimize Active Game to Files").trigger()
        compare(fullScreen.asked, ["present menu", "dismiss menu", "minimize game"])
    }

    function test_noTwoCommandsShareAShortcut() {
        const window = makeWindow(cinemaStoreComponent)
        // Every item shown, the ones with sheets included.
        const shell = findChild(window.contentItem, "mainShell")
        shell.gamerProfileView = sheetView
        shell.tutorialView = sheetView
        shell.legalView = sheetView
        const seen = {}
        for (let i = 0; i < window.menuBar.count; ++i) {
            for (const action of actionsOf(window.menuBar.menuAt(i))) {
                const key = String(action.shortcut)
                if (key === "" || key === "undefined") continue
                verify(!(key in seen), key + ": " + seen[key] + " and " + action.text)
                seen[key] = action.text
            }
        }
        verify(Object.keys(seen).length >= 20)
    }

    Component {
        id: settingsModelComponent
        FakeSettingsWindowModel {
            inputSettings: FakeInputSettings {}
            hudSettings: FakeHUDSettings {}
            fullScreen: FakeFullScreen {}
            monitor: FakeControllerMonitor {}
            profile: FakeProfileVaultSettings {
                manager: FakeProfileManager {}
                gamerProfile: FakeGamerProfile {}
            }
        }
    }

    // Without the settings window's model the item is left out; with it the window opens once and is kept.
    function test_settingsItemOpensTheSettingsWindow() {
        const bare = createTemporaryObject(windowComponent, testCase, { store: storeComponent.createObject(testCase) })
        const menu = menuTitled(bare, "Tolvane Studio")
        compare(actionsOf(menu).filter(action => action.text === "Settings…").length, 0)
        findChild(menu, "settings").trigger()
        compare(bare.settingsWindow, null)

        const settingsModel = settingsModelComponent.createObject(testCase)
        const store = storeComponent.createObject(testCase)
        const window = createTemporaryObject(windowComponent, testCase, { store: store, settingsModel: settingsModel })
        const open = actionNamed(menuTitled(window, "Tolvane Studio"), "Settings…")
        compare(open.shortcut, "Ctrl+,")
        open.trigger()
        const settings = window.settingsWindow
        verify(settings !== null)
        tryCompare(settings, "visible", true)
        compare(findChild(settings.contentItem, "settingsTabs").currentIndex, 0)
        settings.close()
        open.trigger()
        compare(window.settingsWindow, settings)
        settings.close()
    }
}
