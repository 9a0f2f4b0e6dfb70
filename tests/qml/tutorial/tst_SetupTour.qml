import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Tutorial
import Tolvane.TourFixtures

// The setup tour over a real optimizer whose Windows runtime is scripted.
TestCase {
    id: testCase
    name: "SetupTour"
    width: 760
    height: 610
    when: windowShown
    visible: true

    Component { id: viewComponent; TutorialView {} }

    // The view shown now: the fixtures keep one tour, so a view goes before the next tour is made.
    property var current: null

    function init() {
        TolvaneTheme.reduceMotion = true
    }

    function dropView() {
        if (current !== null) {
            current.destroy()
            current = null
            wait(0)
        }
    }

    function cleanup() {
        dropView()
        TourFixtures.detachPad()
        TolvaneTheme.reduceMotion = false
        TolvaneTheme.disableEntranceAnimations = false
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

    function shown(item) {
        for (let at = item; at; at = at.parent) {
            if (!at.visible) return false
        }
        return true
    }

    function makeView(step) {
        dropView()
        const tour = TourFixtures.makeTour(step)
        current = viewComponent.createObject(testCase, { tour: tour })
        verify(current !== null)
        return current
    }

    // Clicks an item once the layouts around it have placed it.
    function click(item) {
        for (let at = item; at; at = at.parent) waitForItemPolished(at)
        mouseClick(item)
    }

    function named(view, name) {
        const item = findChild(view, name)
        verify(item !== null, name + " exists")
        return item
    }

    function test_headerRailAndFooterFollowTheStep() {
        const view = makeView(2)
        compare(named(view, "headerLine").text, "Step 3 of 8 · Profile")
        compare(named(view, "primaryButton").text, "Choose a Game")
        verify(shown(named(view, "backButton")))
        click(named(view, "railItem6"))
        compare(view.tour.step, 6)
        compare(named(view, "headerLine").text, "Step 7 of 8 · Launch")
        verify(shown(named(view, "secondaryPrimaryButton")), "Copyright & Finish is the secondary style")
        compare(named(view, "secondaryPrimaryButton").text, "Copyright & Finish")
        click(named(view, "backButton"))
        compare(view.tour.step, 5)
        click(named(view, "railItem0"))
        verify(!shown(named(view, "backButton")), "no Back on the first step")
        compare(named(view, "headerLine").text, "Step 1 of 8 · Install")
    }

    function test_theRailEasesIntoTheNewStepUnlessMotionIsReduced() {
        TolvaneTheme.reduceMotion = false
        const view = makeView(2)
        const leaving = named(view, "railItem2")
        const arriving = named(view, "railItem3")
        const leavingWidth = leaving.width
        const arrivingWidth = arriving.width
        verify(leavingWidth > arrivingWidth, "the current item is widened by its name")
        click(arriving)
        compare(view.tour.step, 3)
        verify(arriving.reveal < 1 && leaving.reveal > 0, "both items are still on their way")
        tryCompare(arriving, "reveal", 1)
        tryCompare(leaving, "reveal", 0)
        verify(arriving.width > arrivingWidth, "the new current item shows its name")
        verify(leaving.width < leavingWidth, "the step left shows its symbol only")
        verify(!findChild(leaving, "railName").visible)

        TolvaneTheme.reduceMotion = true
        const next = makeView(2)
        click(named(next, "railItem5"))
        compare(named(next, "railItem5").reveal, 1, "set at once")
        compare(named(next, "railItem2").reveal, 0)
    }

    function test_aScreenshotShowsTheStepSettledWithoutItsEntrance() {
        TolvaneTheme.reduceMotion = false
        const moving = makeView(2)
        const movingStep = named(moving, "stepLoader")
        verify(movingStep.opacity < 1, "the step fades in when motion is not reduced")
        tryCompare(movingStep, "opacity", 1)

        TolvaneTheme.disableEntranceAnimations = true
        const view = makeView(2)
        const step = named(view, "stepLoader")
        compare(step.opacity, 1, "drawn at once")
        compare(step.y, 26)
        click(named(view, "railItem3"))
        compare(view.tour.step, 3)
        compare(step.opacity, 1, "the next step is drawn at once too")
        compare(named(view, "railItem3").reveal, 1)
        compare(named(view, "railItem2").reveal, 0)
    }

    function test_theLastStepFinishesWithoutMoving() {
        const view = makeView(7)
        compare(named(view, "primaryButton").text, "Enter Tolvane Studio")
        click(named(view, "primaryButton"))
        compare(TourFixtures.finishCount(), 1)
        compare(view.tour.step, 7)
        click(named(view, "skipToStudio"))
        compare(TourFixtures.finishCount(), 2)
        const rows = findAll(view, item => item.objectName.startsWith("noticeRow"))
        compare(rows.length, 4)
        compare(rows[1].title, "Open-Source Attributions")
        verify(rows[1].detail.indexOf("Qt 6") >= 0, "the libraries the build links are named")
    }

    function test_measuringStartsOnceOnEnteringTheStepAndMovesOnWhenReady() {
        const opened = makeView(1)
        wait(50)
        compare(TourFixtures.benchmarkRuns(), 0, "opening at step 1 measures nothing")
        verify(shown(named(opened, "measuringRow")), "the footer waits for a profile")
        verify(shown(named(opened, "measuringRunning")))

        const view = makeView(0)
        TourFixtures.holdBenchmark()
        click(named(view, "primaryButton"))
        compare(view.tour.step, 1)
        tryVerify(() => TourFixtures.benchmarkRuns() === 1)
        click(named(view, "backButton"))
        click(named(view, "railItem1"))
        wait(50)
        compare(TourFixtures.benchmarkRuns(), 1, "a running measurement is not started again")
        TourFixtures.releaseBenchmark()
        tryCompare(view.tour, "step", 2)
        const tiles = findAll(view, item => item.objectName === "profileValue")
        compare(tiles.length, 6)
        compare(tiles[1].text, "16 GiB")
    }

    function test_aLateGameListFillsTheChoiceOnce() {
        const view = makeView(3)
        verify(shown(named(view, "noGamesCard")))
        compare(named(view, "primaryButton").text, "Continue Without Selecting")
        TourFixtures.setGames([{ appID: 10, name: "Fetching", downloading: true }, { appID: 20, name: "Second" }])
        verify(view.tour.hasChosen)
        const first = view.tour.chosenAppID
        compare(named(view, "primaryButton").text, "Configure Input")
        const badge = findChild(named(view, "gameRow10"), "gameBadge")
        compare(badge.text, "Downloading")
        TourFixtures.setGames([{ appID: 30, name: "Third" }])
        compare(view.tour.chosenAppID, first, "a later list does not replace the choice")
        click(named(view, "gameRow30"))
        compare(view.tour.chosenAppID, 30)
        compare(TourFixtures.optimizerGame(), 30)
        compare(findChild(named(view, "gameRow30"), "selectionMark").symbol, "checkmark.circle.fill")
    }

    function test_launchWithAProfileKeepsTheUpscalerAndTakesNoArguments() {
        const view = makeView(6)
        TourFixtures.setProfile()
        TourFixtures.setGames([{ appID: 1808500, name: "ARC Raiders" }])
        compare(view.tour.chosenAppID, 1808500)
        verify(shown(named(view, "antiCheatWarning")), "the catalogue marks kernel anti-cheat")
        compare(named(view, "antiCheatTitle").text, "Kernel Anti-Cheat Warning (ARC Raiders)")
        const button = named(view, "launchButton")
        compare(button.text, "Optimize & Launch ARC Raiders")
        verify(button.enabled)
        verify(!shown(named(view, "launchHint")))
        click(button)
        tryVerify(() => TourFixtures.launches().length === 1)
        compare(TourFixtures.launches()[0].appID, 1808500)
        compare(TourFixtures.launches()[0].extraArgs.length, 0)
        compare(TourFixtures.optimizerGame(), 1808500)
        verify(shown(named(view, "statusLine")), "the optimizer's message shows once launched")
    }

    function test_launchWithoutAProfileWritesNoSettings() {
        const view = makeView(6)
        TourFixtures.setGames([{ appID: 70, name: "Plain" }])
        verify(!shown(named(view, "antiCheatWarning")))
        compare(named(view, "launchHint").text, "Run Step 2 to auto-tune first")
        compare(named(view, "launchButton").text, "Launch Plain")
        click(named(view, "launchButton"))
        tryVerify(() => TourFixtures.launches().length === 1)
        compare(TourFixtures.launches()[0].appID, 70)
        verify(!TourFixtures.settingsWritten())
    }

    function test_withoutSteamTheLaunchIsDisabledWithTheBadge() {
        const view = makeView(6)
        TourFixtures.setProfile()
        TourFixtures.setGames([{ appID: 70, name: "Plain" }])
        TourFixtures.setSteamPresent(false)
        verify(!named(view, "launchButton").enabled)
        compare(named(view, "launchHint").text, UserText.platformWording("Install CrossOver or Whisky"))
        click(named(view, "launchButton"))
        wait(50)
        compare(TourFixtures.launches().length, 0)
    }

    function test_aPadShowsOnlyAfterRefresh() {
        const view = makeView(4)
        verify(shown(named(view, "noGamepads")))
        verify(TourFixtures.attachPad("Tour Test Pad"))
        wait(50)
        compare(findAll(view, item => item.objectName === "controllerRow").length, 0, "not followed")
        click(named(view, "refreshControllers"))
        const rows = findAll(view, item => item.objectName === "controllerRow")
        compare(rows.length, 1)
        compare(findChild(rows[0], "playerText").text, "Player 1")
        verify(!shown(named(view, "noGamepads")))
    }

    // One segment is lit, the stored mode's: clicking the lit one again keeps it lit and stored.
    function test_theInputPickerAlwaysShowsTheStoredMode() {
        const view = makeView(4)
        const settings = view.tour.inputSettings
        const before = settings.inputMode
        const lit = () => ["keyboard", "controller", "both"].filter(mode => named(view, "inputMode_" + mode).checked)
        for (const mode of ["keyboard", "both"]) {
            click(named(view, "inputMode_" + mode))
            click(named(view, "inputMode_" + mode))
            compare(settings.inputMode, mode)
            compare(lit(), [mode])
        }
        settings.inputMode = before
        compare(lit(), [before])
    }

    function test_theHudSwitchWritesThePreferenceAndTheBottle() {
        const view = makeView(5)
        tryVerify(() => TourFixtures.bottleHudEnabled() === "0")
        const hud = findChild(named(view, "hudSwitch"), "switch")
        verify(!hud.checked)
        click(hud)
        compare(view.tour.hudVisible, true)
        compare(TourFixtures.storedHudVisible(), "true")
        compare(TourFixtures.bottleHudEnabled(), "1")
        const share = findChild(named(view, "shareSwitch"), "switch")
        click(share)
        compare(view.tour.shareWithPhone, true)
        click(named(view, "railItem6"))
        click(named(view, "railItem5"))
        verify(findChild(named(view, "hudSwitch"), "switch").checked, "the switches keep their values")
        verify(findChild(named(view, "shareSwitch"), "switch").checked)
    }

    function test_everySymbolIsMapped() {
        for (let step = 0; step < 8; ++step) {
            const view = makeView(step)
            TourFixtures.setGames([{ appID: 1808500, name: "ARC Raiders" }])
            const icons = findAll(view, child => child.symbol !== undefined && child.font !== undefined
                                                 && child.font.family === "Material Icons" && child.symbol !== "")
            verify(icons.length > 2)
            for (const icon of icons) verify(icon.text !== "", "symbol " + icon.symbol + " is not mapped")
        }
    }
}
