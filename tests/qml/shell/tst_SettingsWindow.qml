import QtQuick
import QtQuick.Window
import QtTest
import Tolvane.Design
import Tolvane.Shell
import "../fakes"

TestCase {
    id: testCase
    name: "SettingsWindow"
    width: 200
    height: 100
    visible: true
    when: windowShown

    Component {
        id: modelComponent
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
    Component {
        id: windowComponent
        SettingsWindow {}
    }
    Component {
        id: labelComponent
        SettingLabel {}
    }

    property var windows: []

    function cleanup() {
        for (const window of windows) window.destroy()
        windows = []
    }

    function openWindow(modelProperties) {
        // The model outlives every window, as the application's does.
        const model = modelComponent.createObject(testCase, modelProperties || {})
        // A window of its own, not a child of the test's: it shows when asked, as the application's does.
        const window = windowComponent.createObject(null, { model: model })
        verify(window !== null)
        windows.push(window)
        window.show()
        tryCompare(window, "visible", true)
        waitForRendering(window.contentItem)
        return window
    }

    function child(window, name) {
        const found = findChild(window.contentItem, name)
        verify(found !== null, name)
        return found
    }

    function showTab(window, index) {
        child(window, "settingsTabs").currentIndex = index
        waitForRendering(window.contentItem)
    }

    function flip(window, row) {
        const toggle = findChild(child(window, row), "toggle")
        toggle.toggle()
        toggle.toggled()
    }

    function test_opensOnTheFirstTabAndFollowsWhileShown() {
        const window = openWindow()
        compare(window.width, 620)
        compare(window.height, 610)
        const tabs = child(window, "settingsTabs")
        compare(tabs.count, 4)
        compare(tabs.itemAt(0).text, "Profile & Vault")
        compare(tabs.itemAt(3).text, "Display")
        compare(tabs.currentIndex, 0)
        const monitor = window.model.monitor
        verify(monitor.following)
        compare(monitor.refreshes, 1)
        showTab(window, 2)
        window.close()
        tryVerify(() => !monitor.following)

        // Shown again, it starts over on the first tab with the controllers connected now.
        window.show()
        tryCompare(window, "visible", true)
        tryCompare(tabs, "currentIndex", 0)
        verify(monitor.following)
        compare(monitor.refreshes, 2)
    }

    // A store without a profile manager gives the window no profile: its tab shows no page bound to nothing (a
    // TypeError is a warning, which fails the run), and the other tabs work as ever.
    function test_withoutAProfileTheProfileTabIsEmpty() {
        const window = openWindow({ profile: null })
        compare(child(window, "settingsTabs").count, 4)
        compare(findChild(window.contentItem, "profileVaultPage"), null)
        showTab(window, 3)
        verify(child(window, "displayPage").visible)
    }

    // The tab bar follows the studio's scheme, also when it differs from the desktop's (as a screenshot forces it).
    function test_tabBarFollowsTheForcedScheme() {
        const desktopDark = TolvaneTheme.darkScheme
        for (const dark of [!desktopDark, desktopDark]) {
            TolvaneTheme.darkScheme = dark
            const window = openWindow()
            const tabs = child(window, "settingsTabs")
            for (const [name, colour] of [["bar", tabs.background.color],
                                          ["chosen tab", tabs.itemAt(0).background.color],
                                          ["other tab", tabs.itemAt(1).background.color]]) {
                compare(colour.hslLightness < 0.5, dark, name + (dark ? " dark" : " light"))
            }
            verify(!Qt.colorEqual(tabs.itemAt(0).background.color, tabs.itemAt(1).background.color),
                   "the chosen tab stands out")
        }
        TolvaneTheme.darkScheme = Qt.binding(() => DesktopAppearance.darkScheme)
    }

    function test_labelShowsItsInfoButtonOnlyWithADetail() {
        const bare = createTemporaryObject(labelComponent, testCase, { title: "Refresh rate" })
        verify(!findChild(bare, "settingInfo").visible)
        const explained = createTemporaryObject(labelComponent, testCase, { title: "Refresh rate", detail: "Why." })
        verify(findChild(explained, "settingInfo").visible)
        compare(findChild(explained, "settingInfo").message, "Why.")
    }

    // Off, the virtual controller disables the pad type, DualSense and extra-player rows, which keep their values;
    // the swap and the deadzone stay enabled.
    function test_virtualControllerOffDisablesItsRows() {
        const window = openWindow()
        showTab(window, 1)
        const settings = window.model.inputSettings
        flip(window, "virtualPad")
        compare(settings.virtualPad, false)
        for (const row of ["padTypeRow", "dualSensePassthrough", "additionalPads"]) verify(!child(window, row).enabled, row)
        for (const row of ["swapABXY", "deadzone"]) verify(child(window, row).enabled, row)
        verify(findChild(child(window, "dualSensePassthrough"), "toggle").checked)
        settings.inputMode = "both"
        verify(child(window, "padTypeRow").enabled)
    }

    function test_padTypePickerAndItsExplanation() {
        const window = openWindow()
        showTab(window, 1)
        const picker = child(window, "padType")
        compare(picker.currentText, "Automatic")
        picker.currentIndex = 2
        picker.activated(2)
        compare(window.model.inputSettings.padType, "dualsense")
        compare(child(window, "padTypeLabel").detail, "The controller itself.")
    }

    function test_deadzoneShowsTheStoredValue() {
        const window = openWindow()
        showTab(window, 1)
        window.model.inputSettings.stickDeadzone = 45
        compare(child(window, "deadzoneValue").text, "45 %")
        compare(child(window, "deadzone").value, 30)
    }

    function test_connectedControllers() {
        const window = openWindow()
        showTab(window, 1)
        verify(child(window, "noController").visible)
        window.model.monitor.controllers = [{ name: "Xbox Controller", batteryText: "" },
                                            { name: "DualSense", batteryText: "80 %" }]
        verify(!child(window, "noController").visible)
        const batteries = []
        const names = []
        const rows = child(window, "controllerPage")
        for (const item of findAllNamed(rows, "controllerName")) names.push(item.text)
        for (const item of findAllNamed(rows, "controllerBattery")) batteries.push(item.visible ? item.text : "")
        compare(names, ["Xbox Controller", "DualSense"])
        compare(batteries, ["", "Battery 80 %"])
        mouseClick(child(window, "refreshControllers"))
        compare(window.model.monitor.refreshes, 2)
    }

    function findAllNamed(item, name, found) {
        found = found || []
        if (item.objectName === name) found.push(item)
        for (let i = 0; i < item.children.length; ++i) findAllNamed(item.children[i], name, found)
        return found
    }

    // A stored rate that is not offered selects no row; choosing a row stores it.
    function test_refreshRateOutsideTheChoices() {
        const window = openWindow()
        showTab(window, 3)
        const settings = window.model.inputSettings
        settings.refreshRate = 65
        const picker = child(window, "refreshRate")
        compare(picker.currentIndex, -1)
        compare(settings.refreshRate, 65)
        picker.currentIndex = 3
        picker.activated(3)
        compare(settings.refreshRate, 60)
        compare(picker.displayText, "60 Hz")
    }

    function test_displayTogglesAssignTheirOwners() {
        const window = openWindow()
        showTab(window, 3)
        flip(window, "performanceOverlay")
        verify(window.model.hudSettings.isVisible)
        flip(window, "fitDisplayResolution")
        verify(!window.model.fullScreen.fitDisplayResolutionToGame)
        showTab(window, 2)
        flip(window, "captureMouse")
        verify(!window.model.inputSettings.captureMouse)
    }

    function test_vaultButtonsAndStatusLines() {
        const window = openWindow()
        const profile = window.model.profile
        const manager = profile.manager
        verify(!child(window, "resetVaultFolder").visible)
        profile.hasCustomVaultFolder = true
        verify(child(window, "resetVaultFolder").visible)
        mouseClick(child(window, "resetVaultFolder"))
        compare(profile.resets, 1)
        verify(!child(window, "resetVaultFolder").visible)

        const backup = child(window, "backupSavesNow")
        compare(backup.text, "Backup Saves Now")
        mouseClick(backup)
        compare(window.model.profile.vaultBackups, 1)
        manager.isSyncingVault = true
        compare(backup.text, "Backing Up…")
        verify(!backup.enabled)
        manager.isSyncingVault = false
        verify(backup.enabled)

        // A path too long for two lines keeps its start and its last folders, cut in the middle.
        const path = child(window, "vaultPath")
        compare(path.text, manager.vaultRootPath)
        const folders = "/Backups/Saves and Ledger/Games of the Year/Handhelds/Consoles/Windows Games/Vault"
        manager.vaultRootPath = "/home/player/.local/share/Tolvane Studio" + folders.repeat(3)
        verify(path.text.indexOf("\u2026") > 0, path.text)
        verify(manager.vaultRootPath.startsWith(path.text.split("\u2026")[0]), path.text)
        verify(manager.vaultRootPath.endsWith(path.text.split("\u2026")[1]), path.text)
        compare(path.lineCount, 2)
        verify(!path.truncated, path.text)

        compare(child(window, "openVaultFolder").text, "Open in Files")
        mouseClick(child(window, "openVaultFolder"))
        compare(window.model.profile.gamerProfile.vaultOpens, 1)

        // "Choose Folder…" opens the vault's chooser at the vault, with its message; what it takes goes to the model.
        const chooser = findChild(child(window, "profileVaultPage"), "vaultFolderDialog")
        verify(chooser !== null)
        mouseClick(child(window, "chooseVaultFolder"))
        tryVerify(() => chooser.opened)
        compare(String(chooser.folder), String(window.model.profile.gamerProfile.vaultUrl))
        compare(findChild(chooser.contentItem, "chooserMessage").text,
                "Tolvane will back up your non-Steam / CD / ISO saves and sealed achievement ledger here.")
        verify(findChild(chooser.contentItem, "newFolderButton").visible)
        mouseClick(findChild(chooser.contentItem, "chooserAccept"))
        compare(window.model.profile.gamerProfile.chosenFolders, [String(window.model.profile.gamerProfile.vaultUrl)])

        verify(!child(window, "vaultSyncNote").visible)
        manager.lastVaultSyncNote = "Backed up 2 saves."
        verify(child(window, "vaultSyncNote").visible)

        compare(child(window, "levelLine").text, profile.levelLine)
        profile.ledgerLine = "3 modified entries rejected by integrity check"
        profile.ledgerTint = "orange"
        compare(child(window, "ledgerLine").text, "3 modified entries rejected by integrity check")

        // The keys go to the window that has the focus, as a user's do.
        window.requestActivate()
        tryVerify(() => window.active)
        const name = child(window, "displayName")
        name.forceActiveFocus()
        keyClick(Qt.Key_A)
        compare(manager.customProfileName, "a")
    }

    function test_quickControlsNameTheShortcutAndPreview() {
        const window = openWindow()
        const preview = child(window, "previewQuickMenu")
        compare(preview.text, "Preview Ctrl+Alt+S Quick Menu Now")
        preview.clicked()
        compare(window.model.fullScreen.asked, ["present menu"])
        compare(child(window, "globalQuickMenuEnabled").label, "Global Ctrl+Alt+S Quick Menu")
        flip(window, "showTopGameControlPill")
        verify(!window.model.fullScreen.showTopGameControlPill)
    }

    function test_openGamerProfileAsksForTheMainWindow() {
        const window = openWindow()
        const spy = createTemporaryObject(spyComponent, testCase, { target: window })
        mouseClick(child(window, "openGamerProfile"))
        compare(window.model.profile.gamerProfileShows, 1)
        compare(spy.count, 1)
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "mainWindowWanted" }
    }
}
