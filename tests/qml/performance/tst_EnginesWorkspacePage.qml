import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Performance
import "../fakes"

TestCase {
    id: testCase
    name: "EnginesWorkspacePage"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: modelComponent
        FakeEnginesWorkspaceModel {}
    }
    Component {
        id: pageComponent
        EnginesWorkspaceView { width: 1180; height: 740; reduceMotion: true }
    }

    property var made: []
    property var opened: []

    function cleanup() {
        for (const objects of made) objects.page.destroy()
        wait(0)
        for (const objects of made) objects.model.destroy()
        made = []
        opened = []
    }

    function makePage(modelProperties) {
        const model = modelComponent.createObject(testCase, modelProperties)
        const page = pageComponent.createObject(testCase, {
            model: model, openExternally: address => { testCase.opened = testCase.opened.concat([String(address)]); return true }
        })
        verify(page !== null)
        made = made.concat([{ page: page, model: model }])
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

    function shown(item, name) {
        return findAll(item, child => child.objectName === name && child.visible)
    }

    function toggle(page, row) { return findChild(findChild(page, row), "toggle") }

    function pill(page, name) {
        const found = findChild(page, name)
        return { label: found.label, symbol: found.symbol, tint: String(found.tint) }
    }

    // This machine with nothing installed: no CrossOver, no bottles, no Whisky, no toolkit, no virtual machine,
    // no launcher and no benchmark.
    function nothingInstalled() {
        return {
            vmTiles: [
                { title: "KVM Hypervisor", value: "Unavailable", detail: "Virtualization unsupported", tint: "red" },
                { title: "Free Disk Space", value: "Unknown", detail: "Minimum 150 GB for sparse VM image", tint: "secondary" },
                { title: "Guest Virtual CPUs", value: "Not benchmarked", detail: "Run Benchmark Lab to compute", tint: "secondary" },
                { title: "Guest RAM & Display", value: "Not benchmarked", detail: "Run Benchmark Lab to compute", tint: "secondary" }
            ],
            launchersPill: { label: "0/10 Installed", symbol: "arrow.down.circle", tint: "secondary" },
            launcherRows: ["Steam", "Epic Games", "Battle.net", "EA app", "Ubisoft Connect", "GOG GALAXY",
                           "Rockstar Games", "Heroic Games", "itch.io", "Amazon Games"].map(name => ({
                name: name, symbol: "bag", isInstalled: false, installNote: "Download Installer", buttonTitle: "Get" }))
        }
    }

    function test_nothingInstalledDisablesEverySwitchAndButton() {
        const page = makePage(nothingInstalled())
        compare(pill(page, "enginePill"), { label: "No engine", symbol: "cpu", tint: String(TolvaneTheme.orange) })
        compare(pill(page, "crossOverPill").label, "Not Installed")
        compare(pill(page, "crossOverPill").tint, String(TolvaneTheme.secondary))
        verify(!findChild(page, "bottlePicker").visible)
        verify(findChild(page, "noBottles").visible)
        verify(!findChild(page, "bottleFolderButton").enabled)
        verify(!findChild(page, "openSteamButton").enabled)
        for (const row of ["frameCounterSwitch", "compactLayoutSwitch", "metalFXSwitch", "metal4Switch", "spatialUpscaleSwitch"])
            verify(!toggle(page, row).enabled, row)
        // The offline switch needs nothing installed.
        verify(toggle(page, "flightModeSwitch").enabled)
        verify(findChild(page, "flightModeSwitch").visible)
        verify(!toggle(page, "frameCounterSwitch").checked)
        verify(toggle(page, "compactLayoutSwitch").checked)
        verify(findChild(page, "configNotRead").visible)
        verify(!findChild(page, "readoutChips").visible)
        verify(!findChild(page, "intelNote").visible)
        compare(pill(page, "whiskyPill").label, "Whisky Not Found")
        compare(pill(page, "toolkitPill").label, "D3DMetal Not Imported")
        compare(shown(page, "whiskyBottle").length, 0)
        compare(findChild(page, "whiskyEmpty").text, "Whisky is not installed in /Applications/Whisky.app.")
        compare(shown(page, "vmTile").map(tile => tile.value), ["Unavailable", "Unknown", "Not benchmarked", "Not benchmarked"])
        compare(String(shown(page, "vmTile")[0].tint), String(TolvaneTheme.red))
        verify(findChild(page, "vmOptional").visible)
        verify(!findChild(page, "vmBenchmarkPrompt").visible)
        compare(pill(page, "launchersPill").label, "0/10 Installed")
        compare(shown(page, "launcherButton").map(button => button.text), Array(10).fill("Get"))
    }

    function test_readyBottleShowsPickerChipsAndCallsTheModel() {
        const page = makePage({
            enginePill: { label: "CrossOver · B", symbol: "cpu", tint: "green" },
            crossOverPill: { label: "Ready", symbol: "checkmark.circle.fill", tint: "green" },
            bottleOptions: ["B", "A", "C"], activeBottle: "B",
            canShowBottleFolder: true, canOpenSteam: true, hudSwitchesEnabled: true, graphicsSwitchesEnabled: true,
            readoutChips: [
                { key: "MANGOHUD", value: "0", highlight: "secondary" },
                { key: "MangoHud log", value: "1", highlight: "green" },
                { key: "Layout", value: "Compact", highlight: "secondary" },
                { key: "MetalFX", value: "ON", highlight: "purple" },
                { key: "D3DM_MTL4", value: "OFF", highlight: "secondary" },
                { key: "MSync", value: "ON", highlight: "green" }
            ]
        })
        compare(pill(page, "enginePill").tint, String(TolvaneTheme.green))
        compare(pill(page, "crossOverPill").label, "Ready")
        const picker = findChild(page, "bottlePicker")
        verify(picker.visible)
        compare(picker.currentText, "B")
        compare(picker.count, 3)
        verify(!findChild(page, "noBottles").visible)
        verify(findChild(page, "readoutChips").visible)
        verify(!findChild(page, "configNotRead").visible)
        const chips = shown(page, "readoutChip")
        compare(chips.map(chip => chip.key + "=" + chip.value),
                ["MANGOHUD=0", "MangoHud log=1", "Layout=Compact", "MetalFX=ON", "D3DM_MTL4=OFF", "MSync=ON"])
        compare(String(chips[3].highlight), String(TolvaneTheme.purple))

        picker.activated(2)
        mouseClick(findChild(page, "bottleFolderButton"))
        mouseClick(findChild(page, "openSteamButton"))
        mouseClick(toggle(page, "frameCounterSwitch"))
        verify(!toggle(page, "frameCounterSwitch").checked, "the switch follows the model, which has not changed")
        mouseClick(toggle(page, "compactLayoutSwitch"))
        mouseClick(toggle(page, "metalFXSwitch"))
        mouseClick(toggle(page, "metal4Switch"))
        mouseClick(toggle(page, "spatialUpscaleSwitch"))
        page.height = 1600
        mouseClick(toggle(page, "flightModeSwitch"))
        compare(page.model.calls, ["selectBottle:C", "showBottleFolder", "openSteam", "setHUDVisible:true",
                                   "setHUDCompact:false", "setEnableMetalFX:false", "setEnableMetal4:false",
                                   "setEnableSpatialUpscale:true", "setForceOfflineMode:true"])
        compare(toggle(page, "flightModeSwitch").Accessible.name, "Flight Mode (Force Offline)")
        // The graphics toggles carry their labels for assistive tools; the HUD toggles none.
        compare(toggle(page, "metal4Switch").Accessible.name, "D3DMetal's Metal 4 Pipeline (CrossOver for macOS only)")
        compare(toggle(page, "frameCounterSwitch").Accessible.name, "")
    }

    function test_intelHostShowsTheNoteAndKeepsTheHUDUsable() {
        const page = makePage({ showsIntelNote: true, hudSwitchesEnabled: true, graphicsSwitchesEnabled: false })
        verify(findChild(page, "intelNote").visible)
        verify(toggle(page, "frameCounterSwitch").enabled)
        verify(toggle(page, "compactLayoutSwitch").enabled)
        for (const row of ["metalFXSwitch", "metal4Switch", "spatialUpscaleSwitch"]) verify(!toggle(page, row).enabled, row)
        verify(toggle(page, "flightModeSwitch").enabled)
        page.model.hasFlightMode = false
        verify(!findChild(page, "flightModeSwitch").visible, "no monitor, no switch")
    }

    function test_whiskyBottlesAreListedAndRevealed() {
        const page = makePage({
            whiskyBottles: [{ name: "Games", path: "/home/player/Whisky/Games", folderURL: "file:///home/player/Whisky/Games" },
                            { name: "Tools #2", path: "/home/player/Whisky/Tools #2", folderURL: "file:///home/player/Whisky/Tools%20%232" }]
        })
        compare(shown(page, "whiskyBottle").length, 2)
        verify(!findChild(page, "whiskyEmpty").visible)
        const reveal = shown(page, "revealButton")
        page.height = 1600
        mouseClick(reveal[1])
        compare(testCase.opened, ["file:///home/player/Whisky/Tools%20%232"])
    }

    function test_toolkitImportAsksForADiskImageOrAFolder() {
        const page = makePage({})
        page.height = 1600
        const button = findChild(page, "importToolkitButton")
        verify(button.enabled)
        mouseClick(button)
        const menu = findChild(page, "importMenu")
        tryVerify(() => menu.opened)
        mouseClick(findChild(menu.contentItem, "importFolder") || menu.itemAt(1))
        compare(page.model.calls, ["chooseToolkit:true"])
        page.model.isImportingToolkit = true
        verify(!button.enabled)
        page.model.isImportingToolkit = false
        page.model.toolkitImported = true
        page.model.toolkitPill = { label: "Toolkit Imported", symbol: "sparkles", tint: "green" }
        compare(pill(page, "toolkitPill").label, "Toolkit Imported")
    }

    function test_installedLauncherWithoutPlanAsksForABenchmark() {
        const page = makePage({ vmFooter: "benchmark",
                                steamOSPill: { label: "Installed", symbol: "checkmark.circle.fill", tint: "green" } })
        verify(!findChild(page, "vmOptional").visible)
        verify(findChild(page, "vmBenchmarkPrompt").visible)
        page.height = 2000
        mouseClick(findChild(page, "openBenchmarkLabButton"))
        compare(page.model.calls, ["openBenchmarkLab"])
        page.model.vmFooter = ""
        verify(!findChild(page, "vmOptional").visible)
        verify(!findChild(page, "vmBenchmarkPrompt").visible)
    }

    function test_launcherRowsAndUtilitiesCallTheirOwners() {
        const setup = nothingInstalled()
        setup.launcherRows[1] = { name: "Epic Games", symbol: "e.circle.fill", isInstalled: true,
                                  installNote: "CrossOver · Steam", buttonTitle: "Open" }
        setup.launchersPill = { label: "1/10 Installed", symbol: "checkmark.circle.fill", tint: "green" }
        const page = makePage(setup)
        page.height = 3000
        compare(pill(page, "launchersPill").tint, String(TolvaneTheme.green))
        const buttons = shown(page, "launcherButton")
        compare(buttons[1].text, "Open")
        compare(String(shown(page, "installNote")[1].color), String(TolvaneTheme.green))
        mouseClick(buttons[1])
        mouseClick(findChild(page, "getCrossOverButton"))
        mouseClick(findChild(page, "getWhiskyButton"))
        mouseClick(findChild(page, "syncButton"))
        compare(page.model.calls, ["openLauncher:1", "syncEngines"])
        compare(testCase.opened, ["https://www.codeweavers.com/crossover", "https://getwhisky.app"])
        page.model.isRefreshing = true
        verify(!findChild(page, "syncButton").enabled)
    }

    // Where the system's wine takes Whisky's place, its button names Wine and shows the command that installs it.
    function test_getWineShowsTheInstallCommandInsteadOfAPage() {
        const setup = nothingInstalled()
        setup.wineInstallCommand = "sudo apt install wine"
        const page = makePage(setup)
        page.height = 3000
        const command = findChild(page, "wineInstallCommand")
        verify(!command.visible)
        compare(findChild(page, "getWhiskyButton").text, UserText.platformWording("Get Whisky"))
        mouseClick(findChild(page, "getWhiskyButton"))
        verify(command.visible)
        compare(command.text, "sudo apt install wine")
        compare(testCase.opened, [])
    }

    function test_everySymbolIsMapped() {
        const page = makePage(nothingInstalled())
        const icons = findAll(page, child => child.symbol !== undefined && child.font !== undefined
                                             && child.font.family === "Material Icons" && child.symbol !== "")
        verify(icons.length > 10)
        for (const icon of icons) verify(icon.text !== "", "symbol " + icon.symbol + " is not mapped")
    }
}
