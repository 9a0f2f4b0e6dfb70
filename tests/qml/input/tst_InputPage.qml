import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Input
import "../fakes"

TestCase {
    id: testCase
    name: "InputPage"
    width: 1180
    height: 1400
    when: windowShown
    visible: true

    Component { id: monitorComponent; FakeControllerMonitor {} }
    Component { id: settingsComponent; FakeInputSettings {} }
    Component { id: modelComponent; FakeInputStudioModel {} }
    Component {
        id: pageComponent
        InputStudioView { width: 1180; height: 1400; reduceMotion: true }
    }

    property var made: []

    function cleanup() {
        for (const objects of made) objects.page.destroy()
        wait(0)
        for (const objects of made) objects.model.destroy()
        made = []
    }

    function makePage(modelProperties, monitorProperties, settingsProperties) {
        const model = modelComponent.createObject(testCase, Object.assign({
            controllers: monitorComponent.createObject(testCase, monitorProperties || {}),
            settings: settingsComponent.createObject(testCase, settingsProperties || {})
        }, modelProperties || {}))
        const page = pageComponent.createObject(testCase, { model: model })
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

    function toggleOf(page, rowName) {
        return findChild(findChild(page, rowName), "toggle")
    }

    function pad(name, category, slot, battery, symbol) {
        return { name: name, category: category, slotNumber: slot, batteryText: battery || "",
                 batterySymbol: symbol || "" }
    }

    function test_controllersAndTheirTiles() {
        const page = makePage()
        compare(page.model.pageShowings, 1)
        const pill = findChild(page, "controllersPill")
        compare(pill.label, "No Controllers")
        compare(pill.tint, TolvaneTheme.secondary)
        verify(findChild(page, "noControllers").visible)
        mouseClick(findChild(page, "refreshControllers"))
        compare(page.model.controllers.refreshes, 1)

        page.model.controllers.controllers = [pad("DualSense Wireless Controller", "DualSense", 1, "80 %", "battery.100"),
                                              pad("Xbox One", "", 4)]
        compare(pill.label, "2 Connected")
        compare(pill.tint, TolvaneTheme.green)
        verify(!findChild(page, "noControllers").visible)
        const tiles = findAll(page, item => item.objectName === "controllerTile")
        compare(tiles.length, 2)
        compare(findChild(tiles[0], "playerChip").text, "Player 1")
        verify(findChild(tiles[0], "controllerCategory").visible)
        verify(findChild(tiles[0], "batteryChip").visible)
        compare(findChild(tiles[1], "playerChip").text, "Player 4")
        verify(!findChild(tiles[1], "controllerCategory").visible)
        verify(!findChild(tiles[1], "batteryChip").visible)
    }

    // The mode switch stores the mode; the keyboard turns the virtual controller off, which dims and locks the
    // pad type, DualSense and extra-player rows, and only those.
    function test_keyboardModeDisablesTheVirtualControllerRows() {
        const page = makePage()
        const settings = page.model.settings
        mouseClick(findChild(page, "inputMode.keyboard"))
        compare(settings.inputMode, "keyboard")
        verify(!settings.virtualPad)
        for (const name of ["padTypeRow", "dualSenseRow", "additionalPadsRow"]) {
            const row = findChild(page, name)
            verify(!row.enabled, name)
            compare(row.opacity, 0.5)
        }
        for (const name of ["virtualPadRow", "swapRow", "keyboardRow", "mouseRow"]) verify(findChild(page, name).enabled, name)
        mouseClick(toggleOf(page, "dualSenseRow"))
        verify(settings.dualSensePassthrough)

        mouseClick(findChild(page, "inputMode.both"))
        compare(settings.inputMode, "both")
        verify(settings.virtualPad)
        verify(findChild(page, "padTypeRow").enabled)
    }

    function test_togglesWriteTheirPreferences() {
        const page = makePage()
        const settings = page.model.settings
        const cases = [["additionalPadsRow", "additionalPads", false], ["dualSenseRow", "dualSensePassthrough", false],
                       ["swapRow", "swapABXY", true], ["keyboardRow", "followMacKeyboard", false],
                       ["mouseRow", "captureMouse", false], ["virtualPadRow", "virtualPad", false]]
        for (const [row, key, after] of cases) {
            mouseClick(toggleOf(page, row))
            compare(settings[key], after, key)
        }
        const slider = findChild(page, "deadzoneSlider")
        slider.value = 12.5
        slider.moved()
        compare(settings.stickDeadzone, 13)
        compare(findChild(page, "deadzoneValue").text, "13%")
        settings.stickDeadzone = 45
        compare(findChild(page, "deadzoneValue").text, "45%")
    }

    function test_pickersAndPills() {
        const page = makePage({}, {}, { refreshRate: 61, virtualPad: true })
        const rates = findChild(page, "refreshRatePicker")
        compare(rates.currentIndex, -1)
        compare(rates.displayText, "")
        page.model.settings.refreshRate = 144
        compare(rates.displayText, "144 Hz")
        const padTypes = findChild(page, "padTypePicker")
        compare(padTypes.currentText, "Automatic")
        page.model.settings.padType = "dualshock4"
        compare(padTypes.currentText, "DualShock 4")
        compare(findChild(page, "padTypeInfo").message, "The controller itself: touchpad, motion and lightbar.")

        compare(findChild(page, "steamOSPill").label, "VM Not Installed (Saved for Later)")
        compare(findChild(page, "steamOSOptions").opacity, 0.85)
        compare(findChild(page, "crossOverPill").label, "Direct Passthrough")
        page.model.steamInBottle = true
        compare(findChild(page, "crossOverPill").label, "Active Engine")
        page.model.steamOSVMInstalled = true
        compare(findChild(page, "steamOSPill").label, "SteamOS VM Installed")
        compare(findChild(page, "steamOSOptions").opacity, 1)
    }
}
