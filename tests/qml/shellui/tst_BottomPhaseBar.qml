import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Shell

TestCase {
    id: testCase
    name: "BottomPhaseBar"
    width: 1116
    height: 100
    when: windowShown
    visible: true

    property var opened: []

    Component {
        id: barComponent
        BottomPhaseBar {
            width: 1116
            openExternally: function(address) { testCase.opened.push(address) }
        }
    }

    function init() { opened = [] }

    function test_itemsByPhase_data() {
        const noEngine = "No engine found: install CrossOver or Whisky, and Tolvane will drive it."
        return [
            { tag: "ready shows nothing", phase: "ready", message: "", bar: false, spinner: false, warning: false,
              buttons: false, text: "" },
            { tag: "checking", phase: "checking", message: "ignored", bar: true, spinner: true, warning: false,
              buttons: false, text: "Checking engines and Steam library…" },
            { tag: "working", phase: "working", message: "Reading Steam library…", bar: true, spinner: true,
              warning: false, buttons: false, text: "Reading Steam library…" },
            { tag: "failed", phase: "failed", message: noEngine, bar: true, spinner: false, warning: true,
              buttons: true, text: noEngine },
            { tag: "failed with an empty message", phase: "failed", message: "", bar: true, spinner: false,
              warning: true, buttons: true, text: "" },
            { tag: "ready without Steam in the bottle", phase: "ready", message: "", steamMissing: noSteam, bar: true,
              spinner: false, warning: true, buttons: false, install: true, text: noSteam },
            { tag: "installing Steam again", phase: "working", message: "Installing Steam…", steamMissing: "",
              bar: true, spinner: true, warning: false, buttons: false, text: "Installing Steam…" }
        ]
    }

    readonly property string noSteam: "Steam Bottle Needed: Steam is not installed in “Steam”."

    function test_itemsByPhase(data) {
        const bar = createTemporaryObject(barComponent, testCase, {
            phase: data.phase, message: data.message, steamMissingMessage: data.steamMissing || "" })
        compare(bar.visible, data.bar)
        compare(findChild(bar, "phaseSpinner").visible, data.spinner)
        compare(findChild(bar, "phaseSpinner").running, data.spinner)
        compare(findChild(bar, "phaseWarning").visible, data.warning)
        for (const name of ["getCrossOver", "getWhisky", "rescan"]) compare(findChild(bar, name).visible, data.buttons, name)
        compare(findChild(bar, "installSteam").visible, data.install === true)
        if (data.bar) compare(findChild(bar, "phaseMessage").text, data.text)
    }

    // The bottle without Steam offers its installation, the message beside the button in full.
    function test_installSteamAsksForTheInstallation() {
        const bar = createTemporaryObject(barComponent, testCase, { phase: "ready", steamMissingMessage: noSteam })
        waitForRendering(bar)
        const message = findChild(bar, "phaseMessage")
        const install = findChild(bar, "installSteam")
        verify(!message.truncated)
        verify(message.x + message.width <= install.x, "the message stops before the button")
        verify(install.x + install.width <= bar.width - 14 + 0.5, "the button lies inside the bar")
        const spy = createTemporaryObject(spyComponent, testCase, { target: bar, signalName: "installSteamRequested" })
        mouseClick(install)
        compare(spy.count, 1)
    }

    // Rescan is never disabled: two quick presses ask twice.
    function test_rescanAsksEveryTime() {
        const bar = createTemporaryObject(barComponent, testCase, { phase: "failed" })
        waitForRendering(bar)
        const spy = createTemporaryObject(spyComponent, testCase, { target: bar, signalName: "rescanRequested" })
        mouseClick(findChild(bar, "rescan"))
        mouseClick(findChild(bar, "rescan"))
        compare(spy.count, 2)
    }

    function test_getButtonsOpenTheirAddresses() {
        const bar = createTemporaryObject(barComponent, testCase, {
            phase: "failed", crossOverAddress: "https://crossover.example/get", whiskyAddress: "https://whisky.example/" })
        waitForRendering(bar)
        mouseClick(findChild(bar, "getCrossOver"))
        mouseClick(findChild(bar, "getWhisky"))
        compare(opened, ["https://crossover.example/get", "https://whisky.example/"])
    }

    // Where the system's wine takes Whisky's place, its button names Wine and shows the command that installs it.
    function test_getWineShowsTheInstallCommandInsteadOfAPage() {
        const bar = createTemporaryObject(barComponent, testCase, {
            phase: "failed", whiskyAddress: "https://whisky.example/", wineInstallCommand: "sudo apt install wine" })
        waitForRendering(bar)
        const command = findChild(bar, "wineInstallCommand")
        verify(!command.visible)
        compare(findChild(bar, "getWhisky").text, UserText.platformWording("Get Whisky"))
        mouseClick(findChild(bar, "getWhisky"))
        verify(command.visible)
        compare(command.text, "sudo apt install wine")
        compare(opened, [])
    }

    function test_onlyWebAddressesOpen_data() {
        return [
            { tag: "https", address: "https://example.org/crossover", opens: true },
            { tag: "http with query", address: "http://example.org/?a=1", opens: true },
            { tag: "empty", address: "", opens: false },
            { tag: "file", address: "file:///etc/passwd", opens: false },
            { tag: "no host", address: "https:///path", opens: false },
            { tag: "javascript", address: "javascript:alert(1)", opens: false }
        ]
    }

    function test_onlyWebAddressesOpen(data) {
        const bar = createTemporaryObject(barComponent, testCase)
        compare(bar.openAddress(data.address), data.opens)
        compare(opened.length, data.opens ? 1 : 0)
    }

    Component { id: spyComponent; SignalSpy {} }
}
