import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Shell

TestCase {
    id: testCase
    name: "HeaderBar"
    width: 1116
    height: 740
    when: windowShown
    visible: true

    Component {
        id: canvasComponent
        DetailCanvas { width: 1116; height: 740; reduceMotion: true }
    }

    function makeCanvas(properties) {
        return createTemporaryObject(canvasComponent, testCase, properties || {})
    }

    // When the canvas shows its header.
    function test_headerShown_data() {
        return [
            { tag: "home at rest has no header", props: { selectedSection: "home" }, shown: false },
            { tag: "home offline", props: { selectedSection: "home", isOnline: false }, shown: true },
            { tag: "home with a running game", props: { selectedSection: "home", runningGame: "Hades" }, shown: true },
            { tag: "home with a countdown", props: { selectedSection: "home", countdownActive: true }, shown: true },
            { tag: "home with the search overlay", props: { selectedSection: "home", showSearchOverlay: true }, shown: true },
            { tag: "library", props: { selectedSection: "library" }, shown: true },
            { tag: "benchmark", props: { selectedSection: "benchmark" }, shown: true },
            { tag: "web games without a game", props: { selectedSection: "webGames" }, shown: true },
            { tag: "web game open, even offline with a game running",
              props: { selectedSection: "webGames", webEntryOpen: true, isOnline: false, runningGame: "Hades" }, shown: false },
            { tag: "immersive web stage", props: { selectedSection: "webGames", webImmersive: true }, shown: false },
            { tag: "immersive flag off the web page", props: { selectedSection: "consoles", webImmersive: true }, shown: true }
        ]
    }

    function test_headerShown(data) {
        const canvas = makeCanvas(data.props)
        compare(canvas.headerShown, data.shown)
        compare(canvas.header.visible, data.shown)
    }

    // The header is as tall as its tallest item plus 12 on top and 8 below: about 40 with only a title.
    function test_headerHeight_data() {
        return [
            { tag: "title only", props: { selectedSection: "consoles" }, low: 38, high: 42 },
            { tag: "switcher", props: { selectedSection: "benchmark" }, low: 20 + 24, high: 20 + 40 },
            { tag: "home offline, the pill alone", props: { selectedSection: "home", isOnline: false }, low: 36, high: 48 }
        ]
    }

    function test_headerHeight(data) {
        const canvas = makeCanvas(data.props)
        const header = canvas.header
        verify(header.height >= data.low && header.height <= data.high, "header height " + header.height)
        compare(header.height, header.contentHeight + 20)
    }

    // The title slot per section: the switcher for the two-section destinations, else the title, nothing on home.
    function test_titleSlot_data() {
        return [
            { tag: "home", section: "home", slot: "", title: "", switches: [] },
            { tag: "library", section: "library", slot: "title", title: "Game Library", switches: [] },
            { tag: "consoles", section: "consoles", slot: "title", title: "Zovavov", switches: [] },
            { tag: "webGames", section: "webGames", slot: "title", title: "Instant Web Games", switches: [] },
            { tag: "benchmark", section: "benchmark", slot: "switcher", title: "", switches: ["benchmark", "telemetry"] },
            { tag: "telemetry", section: "telemetry", slot: "switcher", title: "", switches: ["benchmark", "telemetry"] },
            { tag: "remote", section: "remote", slot: "switcher", title: "", switches: ["remote", "input"] },
            { tag: "input", section: "input", slot: "switcher", title: "", switches: ["remote", "input"] },
            { tag: "engines", section: "engines", slot: "switcher", title: "", switches: ["engines", "diagnostics"] },
            { tag: "diagnostics", section: "diagnostics", slot: "switcher", title: "", switches: ["engines", "diagnostics"] }
        ]
    }

    function test_titleSlot(data) {
        const canvas = makeCanvas({ selectedSection: data.section, isOnline: false })
        const header = canvas.header
        compare(header.titleSlot, data.slot)
        const title = findChild(header, "sectionTitle")
        compare(title.visible, data.slot === "title")
        if (data.slot === "title") compare(title.text, data.title)
        const switcher = findChild(header, "sectionSwitcher")
        compare(switcher.visible, data.slot === "switcher")
        compare(switcher.sections.length, data.switches.length)
        for (let i = 0; i < data.switches.length; ++i) {
            compare(switcher.sections[i], data.switches[i])
            compare(findChild(switcher, "switch." + data.switches[i]).active, data.switches[i] === data.section)
        }
    }

    function test_switcherSelectsTheOtherSection() {
        const canvas = makeCanvas({ selectedSection: "benchmark" })
        const spy = createTemporaryObject(spyComponent, testCase, { target: canvas, signalName: "sectionSelected" })
        mouseClick(findChild(canvas.header, "switch.telemetry"))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "telemetry")
    }

    // The running-game pill: the running game's name wins over a countdown for another title.
    function test_runningPill_data() {
        return [
            { tag: "nothing", props: {}, title: "" },
            { tag: "running game", props: { runningGame: "Hades" }, title: "Hades" },
            { tag: "countdown only", props: { countdownActive: true, countdownTitle: "Portal 2" }, title: "Portal 2" },
            { tag: "inactive countdown", props: { countdownActive: false, countdownTitle: "Portal 2" }, title: "" },
            { tag: "running game and another countdown",
              props: { runningGame: "Hades", countdownActive: true, countdownTitle: "Portal 2" }, title: "Hades" }
        ]
    }

    function test_runningPill(data) {
        const props = Object.assign({ selectedSection: "library" }, data.props)
        const canvas = makeCanvas(props)
        const pill = findChild(canvas.header, "runningGamePill")
        compare(pill.visible, data.title.length > 0)
        compare(pill.title, data.title)
    }

    function test_countdownBadgeAndControls() {
        const canvas = makeCanvas({ selectedSection: "library", runningGame: "Hades", countdownBadgeText: "0:07",
                                    stopAvailable: true })
        const pill = findChild(canvas.header, "runningGamePill")
        verify(findChild(pill, "countdownBadge").visible)
        verify(findChild(pill, "pill.stop").visible)
        verify(!findChild(pill, "pill.fullScreen").visible, "no full-screen controller, no button")
        const stops = createTemporaryObject(spyComponent, testCase, { target: canvas, signalName: "stopRequested" })
        mouseClick(findChild(pill, "pill.stop"))
        compare(stops.count, 1)
        canvas.countdownBadgeText = ""
        verify(!findChild(pill, "countdownBadge").visible)
    }

    // The search capsule and its clear button.
    function test_searchCapsule_data() {
        return [
            { tag: "library at rest", props: { selectedSection: "library" }, capsule: true, clear: false },
            { tag: "library with a query", props: { selectedSection: "library", searchQuery: "doom" }, capsule: true, clear: true },
            { tag: "a query of spaces", props: { selectedSection: "library", searchQuery: "  " }, capsule: true, clear: true },
            { tag: "home with the overlay", props: { selectedSection: "home", showSearchOverlay: true }, capsule: true, clear: true },
            { tag: "consoles without the overlay", props: { selectedSection: "consoles", searchQuery: "doom" }, capsule: false, clear: true }
        ]
    }

    function test_searchCapsule(data) {
        const canvas = makeCanvas(data.props)
        const capsule = canvas.header.searchCapsule
        compare(capsule.visible, data.capsule)
        compare(capsule.showsClearButton, data.clear)
        if (data.capsule) compare(findChild(capsule, "clearSearch").visible, data.clear)
    }

    // With motion, the capsule fades in and out over 0.16 s; with reduced motion it comes and goes at once.
    function test_searchCapsuleFades() {
        const canvas = makeCanvas({ selectedSection: "consoles", reduceMotion: false })
        const capsule = canvas.header.searchCapsule
        verify(!capsule.visible)
        canvas.showSearchOverlay = true
        tryVerify(function() { return capsule.visible && capsule.opacity > 0 && capsule.opacity < 1 }, 1000,
                  "seen half faded in")
        tryCompare(capsule, "opacity", 1, 1000)
        canvas.showSearchOverlay = false
        verify(capsule.visible, "still there while it fades out")
        tryVerify(function() { return !capsule.visible }, 1000)

        canvas.reduceMotion = true
        canvas.showSearchOverlay = true
        verify(capsule.visible)
        compare(capsule.opacity, 1)
        canvas.showSearchOverlay = false
        verify(!capsule.visible)
    }

    function test_typingAndClearing() {
        const canvas = makeCanvas({ selectedSection: "library" })
        const edits = createTemporaryObject(spyComponent, testCase, { target: canvas, signalName: "queryEdited" })
        const clears = createTemporaryObject(spyComponent, testCase, { target: canvas, signalName: "searchCleared" })
        const field = canvas.header.searchCapsule.field
        field.forceActiveFocus()
        keyClick(Qt.Key_Q)
        compare(edits.count, 1)
        compare(edits.signalArguments[0][0], "q")
        canvas.searchQuery = "q"
        mouseClick(findChild(canvas.header.searchCapsule, "clearSearch"))
        compare(clears.count, 1)
    }

    function test_offlinePill_data() {
        return [
            { tag: "online", online: true, header: false, banner: false },
            { tag: "offline", online: false, header: true, banner: true }
        ]
    }

    // While offline with a banner up the pill shows twice: in the header and inside the banner.
    function test_offlinePill(data) {
        const canvas = makeCanvas({ selectedSection: "library", isOnline: data.online, bannerNotice: "Synced" })
        compare(findChild(canvas.header, "offlinePill").visible, data.header)
        compare(findChild(findChild(canvas, "bannerToast"), "offlinePill").visible, data.banner)
    }

    function test_bannerShowsAndDismisses() {
        const canvas = makeCanvas({ selectedSection: "home" })
        const slot = findChild(canvas, "bannerSlot")
        verify(!slot.visible)
        canvas.bannerNotice = "Library synced: 12 games."
        verify(slot.visible)
        compare(findChild(canvas, "noticeText").text, "Library synced: 12 games.")
        const dismissals = createTemporaryObject(spyComponent, testCase, { target: canvas, signalName: "bannerDismissed" })
        waitForRendering(canvas)
        mouseClick(findChild(canvas, "dismissBanner"))
        compare(dismissals.count, 1)
        canvas.bannerNotice = ""
        verify(!slot.visible)
    }

    Component { id: spyComponent; SignalSpy {} }
}
