import QtQuick
import QtTest
import Tolvane.Cinema

// The four overlay views: their texts by flag, the pill's and the backdrop cluster's fading, and which signal
// each control sends.
TestCase {
    id: testCase
    name: "CinemaViews"
    width: 1000
    height: 700
    when: windowShown
    visible: true

    Component {
        id: pillComponent
        TopGameControlPillView { x: 20; y: 20; width: 430; height: 34; shortcut: "Ctrl+Alt+S" }
    }
    Component {
        id: toastComponent
        StartupShortcutToastView { x: 20; y: 80; width: 470; height: 54; shortcut: "Ctrl+Alt+S" }
    }
    Component {
        id: menuComponent
        QuickGameActionMenuView { x: 20; y: 20; width: 460; height: 336; shortcut: "Ctrl+Alt+S" }
    }
    Component {
        id: backdropComponent
        CinemaBackdropContentView { width: 1000; height: 700; shortcut: "Ctrl+Alt+S" }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_pillTextsFollowTheCinemaFlag() {
        const pill = createTemporaryObject(pillComponent, testCase, { gameTitle: "Tiny", isFullScreen: false })
        const fullScreen = findChild(pill, "pillFullScreen")
        compare(fullScreen.text, "Full Screen")
        compare(fullScreen.symbol, "arrow.up.left.and.arrow.down.right")
        pill.isFullScreen = true
        compare(fullScreen.text, "Exit FS")
        compare(fullScreen.symbol, "arrow.down.right.and.arrow.up.left")
        compare(findChild(pill, "pillFinder").text, "Files")
        compare(findChild(pill, "pillClose").Accessible.name, "Close Game")
        compare(findChild(pill, "pillQuickMenu").helpText, "Open Quick Menu (Ctrl+Alt+S)")
    }

    function test_pillOpacityRestsFadesAndComesBackUnderThePointer() {
        const pill = createTemporaryObject(pillComponent, testCase, { gameTitle: "Tiny", isFullScreen: false })
        mouseMove(testCase, 900, 650)
        tryCompare(pill, "opacity", 0.86)
        pill.isFullScreen = true
        tryCompare(pill, "opacity", 0.3)
        mouseMove(pill, 10, 17)
        tryCompare(pill, "isHovered", true)
        tryCompare(pill, "opacity", 0.98)
        mouseMove(testCase, 900, 650)
        tryCompare(pill, "opacity", 0.3)
    }

    function test_pillLongTitleIsCutTo120() {
        const pill = createTemporaryObject(pillComponent, testCase,
                                           { gameTitle: "A Game With A Very Long Name That Goes On And On" })
        const title = findChild(pill, "pillTitle")
        verify(title.width <= 120)
        verify(title.truncated)
        compare(title.lineCount, 1)
    }

    function test_pillControlsSendTheirSignals_data() {
        return [
            { tag: "full screen", child: "pillFullScreen", signal: "toggleFullScreen" },
            { tag: "files", child: "pillFinder", signal: "minimizeToFinder" },
            { tag: "close", child: "pillClose", signal: "closeGame" },
            { tag: "quick menu", child: "pillQuickMenu", signal: "openQuickMenu" }
        ]
    }

    function test_pillControlsSendTheirSignals(data) {
        const pill = createTemporaryObject(pillComponent, testCase, { gameTitle: "Tiny" })
        waitForRendering(pill)
        const spies = ["toggleFullScreen", "minimizeToFinder", "closeGame", "openQuickMenu"].map(
            function(name) { return spyOn(pill, name) })
        mouseClick(findChild(pill, data.child))
        for (const spy of spies) compare(spy.count, spy.signalName === data.signal ? 1 : 0, spy.signalName)
    }

    function test_toastNamesTheGameAndSpellsTheKeysOut() {
        const toast = createTemporaryObject(toastComponent, testCase, { gameTitle: "Tiny Game" })
        compare(findChild(toast, "toastTitle").text, "Tiny Game")
        compare(findChild(toast, "toastKeyCap").text, "Ctrl + Alt + S")
    }

    function test_menuTextsByFlag_data() {
        return [
            { tag: "no game", running: false, full: false, first: "Enter Full Screen",
              firstSubtitle: "Fill screen edge-to-edge with matte-black cinema backdrop", last: "Stop Active Game" },
            { tag: "cinema game", running: true, full: true, first: "Exit Cinema Full Screen",
              firstSubtitle: "Restore native HiDPI display and window controls", last: "Close Tiny" }
        ]
    }

    function test_menuTextsByFlag(data) {
        const menu = createTemporaryObject(menuComponent, testCase,
                                           { gameTitle: "Tiny", hasRunningGame: data.running, isFullScreen: data.full })
        compare(findChild(menu, "menuTitle").text, "Tiny")
        compare(findChild(menu, "menuSubtitle").text, "Tolvane Quick Game Controls · Ctrl+Alt+S")
        compare(findChild(menu, "rowFullScreen").title, data.first)
        compare(findChild(menu, "rowFullScreen").subtitle, data.firstSubtitle)
        compare(findChild(menu, "rowFinder").title, "Minimize to Files")
        compare(findChild(menu, "rowTolvane").title, "Switch to Tolvane Studio")
        compare(findChild(menu, "rowClose").title, data.last)
        compare(findChild(menu, "rowClose").subtitle, "Quit the game process cleanly and restore your Linux screen")
        compare(findChild(menu, "menuFooter").text, "Press Esc or Ctrl+Alt+S again to resume playing")
        compare(findChild(menu, "menuClose").Accessible.name, "Close Quick Menu")
    }

    function test_menuRowsAndEscapeSendTheirSignals() {
        const menu = createTemporaryObject(menuComponent, testCase, { gameTitle: "Tiny", hasRunningGame: true })
        waitForRendering(menu)
        const links = [["rowFullScreen", "toggleFullScreen"], ["rowFinder", "minimizeToFinder"],
                       ["rowTolvane", "openTolvane"], ["rowClose", "closeGame"], ["menuClose", "cancel"]]
        for (const link of links) {
            const spy = spyOn(menu, link[1])
            mouseClick(findChild(menu, link[0]))
            compare(spy.count, 1, link[0])
        }
        const cancel = spyOn(menu, "cancel")
        menu.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(cancel.count, 1)
    }

    function test_backdropClusterFadesAndSendsItsSignals() {
        const backdrop = createTemporaryObject(backdropComponent, testCase, { gameTitle: "Tiny" })
        waitForRendering(backdrop)
        compare(backdrop.color, Qt.rgba(0, 0, 0, 1))
        const cluster = findChild(backdrop, "backdropControls")
        mouseMove(backdrop, 100, 600)
        compare(cluster.opacity, 0.22)
        compare(findChild(backdrop, "backdropTitle").text, "Tiny")
        compare(findChild(backdrop, "backdropFinder").helpText, "Minimize game and switch to Files (Ctrl+Alt+S)")
        compare(findChild(backdrop, "backdropExit").text, "Exit Full Screen")
        compare(findChild(backdrop, "backdropCenter").Accessible.name, "Re-center game window")
        // The cluster sits 14 below the top and 16 left of the right edge.
        compare(cluster.y, 14)
        compare(cluster.x + cluster.width, 1000 - 16)
        mouseMove(cluster, 4, cluster.height / 2)
        tryCompare(cluster, "opacity", 0.96)
        const links = [["backdropCenter", "centerGame"], ["backdropFinder", "minimizeToFinder"],
                       ["backdropExit", "exit"]]
        for (const link of links) {
            const spy = spyOn(backdrop, link[1])
            mouseClick(findChild(backdrop, link[0]))
            compare(spy.count, 1, link[0])
        }
    }
}
