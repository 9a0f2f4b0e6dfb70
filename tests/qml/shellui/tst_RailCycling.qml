import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Shell


TestCase {
    id: testCase
    name: "RailCycling"
    width: 200
    height: 740
    when: windowShown
    visible: true

    Component {
        id: railComponent
        IconRail {
            height: 740
            width: 64
            // The owner feeds the selection back, as the store does.
            onSectionSelected: (section) => selectedSection = section
        }
    }

    SignalSpy { id: selections; signalName: "sectionSelected" }

    function makeRail(properties) {
        const rail = createTemporaryObject(railComponent, testCase, properties || {})
        selections.clear()
        selections.target = rail
        return rail
    }

    function railButton(rail, destination) {
        const button = findChild(rail, "rail." + destination)
        verify(button !== null, "rail button " + destination)
        return button
    }

    // Each press of a destination icon, starting from a section: the sections selected in turn.
    function test_pressSequence_data() {
        return [
            { tag: "performance from home starts on the benchmark", start: "home", destination: "performance",
              presses: 1, expected: ["benchmark"] },
            { tag: "performance cycles benchmark -> telemetry -> benchmark", start: "benchmark",
              destination: "performance", presses: 2, expected: ["telemetry", "benchmark"] },
            { tag: "streaming cycles remote -> input -> remote", start: "remote", destination: "streaming",
              presses: 3, expected: ["input", "remote", "input"] },
            { tag: "system from the library starts on engines", start: "library", destination: "system",
              presses: 2, expected: ["engines", "diagnostics"] },
            { tag: "system wraps from diagnostics", start: "diagnostics", destination: "system", presses: 1,
              expected: ["engines"] },
            { tag: "library keeps the library", start: "library", destination: "library", presses: 2,
              expected: ["library", "library"] },
            { tag: "home from telemetry", start: "telemetry", destination: "home", presses: 1, expected: ["home"] },
            { tag: "consoles", start: "input", destination: "consoles", presses: 1, expected: ["consoles"] },
            { tag: "web games", start: "engines", destination: "webGames", presses: 1, expected: ["webGames"] }
        ]
    }

    function test_pressSequence(data) {
        const rail = makeRail({ selectedSection: data.start })
        for (let i = 0; i < data.presses; ++i) mouseClick(railButton(rail, data.destination))
        compare(selections.count, data.presses)
        for (let i = 0; i < data.presses; ++i) compare(selections.signalArguments[i][0], data.expected[i], "press " + i)
    }

    function test_brandMarkGoesHome() {
        const rail = makeRail({ selectedSection: "diagnostics" })
        mouseClick(findChild(rail, "brand"))
        compare(selections.count, 1)
        compare(rail.selectedSection, "home")
    }

    // Every section lights exactly the icon of the destination that covers it.
    function test_activeDestination_data() {
        return [
            { tag: "home", section: "home", destination: "home" },
            { tag: "library", section: "library", destination: "library" },
            { tag: "consoles", section: "consoles", destination: "consoles" },
            { tag: "webGames", section: "webGames", destination: "webGames" },
            { tag: "benchmark", section: "benchmark", destination: "performance" },
            { tag: "engines", section: "engines", destination: "system" },
            { tag: "telemetry", section: "telemetry", destination: "performance" },
            { tag: "remote", section: "remote", destination: "streaming" },
            { tag: "input", section: "input", destination: "streaming" },
            { tag: "diagnostics", section: "diagnostics", destination: "system" }
        ]
    }

    function test_activeDestination(data) {
        const rail = makeRail({ selectedSection: data.section })
        compare(rail.activeDestination.id, data.destination)
        for (const destination of RailDestinations.all) {
            const button = railButton(rail, destination.id)
            compare(button.active, destination.id === data.destination, destination.id)
            compare(findChild(button, "icon").symbol,
                    destination.id === data.destination ? destination.activeSymbol : destination.symbol)
        }
    }

    function test_destinationFromRaw_data() {
        return [
            { tag: "home", raw: "home", found: true },
            { tag: "webGames", raw: "webGames", found: true },
            { tag: "system", raw: "system", found: true },
            { tag: "letter case counts", raw: "Home", found: false },
            { tag: "snake case", raw: "web_games", found: false },
            { tag: "a section is not a destination", raw: "benchmark", found: false },
            { tag: "empty", raw: "", found: false }
        ]
    }

    function test_destinationFromRaw(data) {
        const destination = RailDestinations.fromRaw(data.raw)
        compare(destination !== null, data.found)
        if (data.found) compare(destination.id, data.raw)
    }

    // The rail's and the sections' symbols all have a glyph in the icon font.
    function test_everySymbolIsMapped() {
        const rail = makeRail()
        const symbols = []
        for (const destination of RailDestinations.all) symbols.push(destination.symbol, destination.activeSymbol)
        for (const section of StudioSections.all) symbols.push(StudioSections.symbol(section))
        compare(StudioSections.all.length, 10)
        for (const symbol of symbols) {
            const probe = Qt.createQmlObject('import Tolvane.Design; SymbolIcon {}', rail)
            probe.symbol = symbol
            verify(probe.text.length > 0, "symbol " + symbol + " has a glyph")
            probe.destroy()
        }
    }

    function test_statusDots_data() {
        return [
            { tag: "nothing", props: {}, home: "", streaming: "", system: "" },
            { tag: "running game pulses on home", props: { runningGame: "Portal 2" }, home: "pulse", streaming: "", system: "" },
            { tag: "bridge serving without a streaming host", props: { bridgeRunning: true }, home: "", streaming: "green", system: "" },
            { tag: "streaming host reachable", props: { streamingReachable: true }, home: "", streaming: "green", system: "" },
            { tag: "no engine", props: { engineMissing: true }, home: "", streaming: "", system: "orange" }
        ]
    }

    function test_statusDots(data) {
        const rail = makeRail(data.props)
        compare(railButton(rail, "home").statusDot, data.home)
        compare(railButton(rail, "streaming").statusDot, data.streaming)
        compare(railButton(rail, "system").statusDot, data.system)
        compare(findChild(railButton(rail, "home"), "statusDot").visible, data.home === "pulse")
        compare(findChild(railButton(rail, "streaming"), "statusMark").visible, data.streaming === "green")
        compare(findChild(railButton(rail, "system"), "statusMark").visible, data.system === "orange")
        for (const other of ["performance", "library", "consoles", "webGames"]) compare(railButton(rail, other).statusDot, "")
    }

    // Moving quickly from one icon to the next: the late "left" of the first must not clear the second.
    function test_hoverLeaveOnlyClearsItsOwnIcon() {
        const rail = makeRail()
        rail.enterHover("hoveredRail", "library")
        rail.enterHover("hoveredRail", "consoles")
        rail.leaveHover("hoveredRail", "library")
        compare(rail.hoveredRail, "consoles")
        rail.leaveHover("hoveredRail", "consoles")
        compare(rail.hoveredRail, "")
        mouseMove(railButton(rail, "consoles"))
        tryCompare(rail, "hoveredRail", "consoles")
        verify(railButton(rail, "consoles").highlighted)
        mouseMove(railButton(rail, "webGames"))
        tryCompare(rail, "hoveredRail", "webGames")
        verify(!railButton(rail, "consoles").highlighted)
    }

    function test_hoverGrowsOnlyWithMotion_data() {
        return [
            { tag: "motion", reduceMotion: false, scale: 1.04 },
            { tag: "reduce motion", reduceMotion: true, scale: 1 }
        ]
    }

    function test_hoverGrowsOnlyWithMotion(data) {
        const rail = makeRail({ reduceMotion: data.reduceMotion, selectedSection: "home" })
        mouseMove(railButton(rail, "library"))
        tryCompare(railButton(rail, "library"), "scale", data.scale)
        // The active icon never grows.
        mouseMove(railButton(rail, "home"))
        tryCompare(railButton(rail, "home"), "scale", 1)
    }

    // The hover highlight eases in with motion and is there at once without it.
    function test_hoverHighlightEases_data() {
        return [
            { tag: "motion", reduceMotion: false },
            { tag: "reduce motion", reduceMotion: true }
        ]
    }

    function test_hoverHighlightEases(data) {
        const rail = makeRail({ reduceMotion: data.reduceMotion, selectedSection: "home" })
        const library = railButton(rail, "library")
        compare(library.fillColor, library.targetFill)
        rail.enterHover("hoveredRail", "library")
        verify(Qt.colorEqual(library.targetFill, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)))
        compare(Qt.colorEqual(library.fillColor, library.targetFill), data.reduceMotion)
        tryVerify(function() { return Qt.colorEqual(library.fillColor, library.targetFill) }, 1000)
    }

    function test_utilityStates_data() {
        return [
            { tag: "rest", props: {}, search: false, hud: false, hudHelp: "MangoHud overlay: Off (Ctrl+Shift+H)", fullscreen: false },
            { tag: "search overlay", props: { showSearchOverlay: true }, search: true, hud: false,
              hudHelp: "MangoHud overlay: Off (Ctrl+Shift+H)", fullscreen: false },
            { tag: "query typed", props: { searchQuery: " " }, search: true, hud: false,
              hudHelp: "MangoHud overlay: Off (Ctrl+Shift+H)", fullscreen: false },
            { tag: "hud on", props: { hudVisible: true }, search: false, hud: true,
              hudHelp: "MangoHud overlay: On (Ctrl+Shift+H)", fullscreen: false },
            { tag: "full screen", props: { isTolvaneFullScreen: true }, search: false, hud: false,
              hudHelp: "MangoHud overlay: Off (Ctrl+Shift+H)", fullscreen: true }
        ]
    }

    function test_utilityStates(data) {
        const rail = makeRail(data.props)
        compare(findChild(rail, "utility.search").active, data.search)
        compare(findChild(rail, "utility.hud").active, data.hud)
        compare(findChild(rail, "utility.hud").helpText, data.hudHelp)
        const fullscreen = findChild(rail, "utility.fullscreen")
        compare(fullscreen.active, data.fullscreen)
        compare(fullscreen.symbol, data.fullscreen ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right")
        compare(findChild(fullscreen, "activeDot").visible, data.fullscreen)
    }

    // Each press asks the owner to flip the switch; the rail shows what the owner then publishes.
    function test_hudSwitchAsksTheOwner() {
        const rail = makeRail()
        const spy = createTemporaryObject(spyComponent, testCase, { target: rail, signalName: "hudToggled" })
        const hud = findChild(rail, "utility.hud")
        verify(hud.enabled)
        mouseClick(hud)
        compare(spy.count, 1)
        verify(!hud.active, "nothing changes until the owner publishes")
        rail.hudVisible = true
        verify(hud.active)
        compare(hud.helpText, "MangoHud overlay: On (Ctrl+Shift+H)")
        verify(findChild(hud, "activeDot").visible)
    }

    function test_refreshHelpText() {
        const rail = makeRail()
        compare(rail.refreshHelpText, "Sync library, Steam stats & Vault (Ctrl+R)")
        const at = new Date(2026, 11, 16, 7, 5, 0)
        rail.lastRefreshedAt = at
        compare(rail.refreshHelpText, "Sync library, Steam stats & Vault (Ctrl+R) · Last: "
                + at.toLocaleTimeString(Qt.locale(), Locale.ShortFormat))
        rail.lastRefreshedAt = new Date(NaN)
        compare(rail.refreshHelpText, "Sync library, Steam stats & Vault (Ctrl+R)")
    }

    function test_profileBadge_data() {
        return [
            { tag: "local level", status: { level: 7, totalXP: 1250, steamPlayerLevel: null }, hidden: false,
              chip: true, shown: 7, help: "Gamer Profile · Level 7 (1250 pts)", label: "Gamer Profile, Level 7" },
            { tag: "Steam level 0 is known", status: { level: 7, totalXP: 1250, steamPlayerLevel: 0 }, hidden: false,
              chip: true, shown: 0, help: "Gamer Profile · Level 0 (1250 pts)", label: "Gamer Profile, Level 0" },
            { tag: "Steam level wins", status: { level: 3, totalXP: 10, steamPlayerLevel: 42 }, hidden: false,
              chip: true, shown: 42, help: "Gamer Profile · Level 42 (10 pts)", label: "Gamer Profile, Level 42" },
            { tag: "hidden", status: { level: 3, totalXP: 10, steamPlayerLevel: 42 }, hidden: true, chip: false,
              shown: 42, help: "Gamer Profile & Saves Vault (Level Hidden)", label: "Gamer Profile and Saves Vault" }
        ]
    }

    function test_profileBadge(data) {
        const rail = makeRail({ levelStatus: data.status, levelHidden: data.hidden, gamerProfileAvailable: true })
        const badge = findChild(rail, "utility.profile")
        verify(badge.visible)
        compare(badge.showsChip, data.chip)
        compare(findChild(badge, "levelChip").visible, data.chip)
        compare(badge.shownLevel, data.shown)
        compare(badge.helpText, data.help)
        compare(badge.accessibilityLabel, data.label)
    }

    function test_optionsMenu() {
        const rail = makeRail({ appVersion: "1.4.2", gamerProfileAvailable: true, tourAvailable: true,
                                legalAvailable: true })
        const tours = createTemporaryObject(spyComponent, testCase, { target: rail, signalName: "tourRequested" })
        const legal = createTemporaryObject(spyComponent, testCase, { target: rail, signalName: "legalRequested" })
        const profiles = createTemporaryObject(spyComponent, testCase,
                                               { target: rail, signalName: "gamerProfileRequested" })
        const more = findChild(rail, "utility.more")
        compare(findChild(more.menu, "menu.legal").text, "About & Legal (v1.4.2)")
        mouseClick(more)
        tryVerify(function() { return more.menu.opened })
        // Without their controllers the quick game controls and the game full screen are left out.
        verify(!findChild(more.menu, "menu.quickControls").visible)
        verify(!findChild(more.menu, "menu.gameFullScreen").visible)
        verify(findChild(more.menu, "menu.gamerProfile").visible)
        verify(findChild(more.menu, "menu.separator.sheets").visible)
        verify(findChild(more.menu, "menu.separator.window").visible)
        findChild(more.menu, "menu.gamerProfile").triggered()
        compare(profiles.count, 1)
        findChild(more.menu, "menu.tour").triggered()
        compare(tours.count, 1)
        findChild(more.menu, "menu.legal").triggered()
        compare(legal.count, 1)
        more.menu.close()
        tryVerify(function() { return !more.menu.visible })
    }

    // A control that would open a sheet the owner does not have is left out, and so is a divider with nothing
    // above it; the window full-screen toggle is always there.
    function test_sheetControlsFollowTheOwnersSheets_data() {
        return [
            { tag: "no sheets", profile: false, tour: false, legal: false, sheetsDivider: false, windowDivider: false },
            { tag: "tour only", profile: false, tour: true, legal: false, sheetsDivider: false, windowDivider: true },
            { tag: "profile only", profile: true, tour: false, legal: false, sheetsDivider: false, windowDivider: true },
            { tag: "profile and legal", profile: true, tour: false, legal: true, sheetsDivider: true, windowDivider: true }
        ]
    }

    function test_sheetControlsFollowTheOwnersSheets(data) {
        const rail = makeRail({ gamerProfileAvailable: data.profile, tourAvailable: data.tour,
                                legalAvailable: data.legal })
        const more = findChild(rail, "utility.more")
        const menu = more.menu
        mouseClick(more)
        tryVerify(function() { return menu.opened })
        compare(findChild(rail, "utility.profile").visible, data.profile)
        compare(findChild(menu, "menu.gamerProfile").visible, data.profile)
        compare(findChild(menu, "menu.tour").visible, data.tour)
        compare(findChild(menu, "menu.legal").visible, data.legal)
        compare(findChild(menu, "menu.separator.sheets").visible, data.sheetsDivider)
        compare(findChild(menu, "menu.separator.window").visible, data.windowDivider)
        verify(findChild(menu, "menu.windowFullScreen").visible)
        menu.close()
        tryVerify(function() { return !menu.visible })
    }

    Component { id: spyComponent; SignalSpy {} }
}
