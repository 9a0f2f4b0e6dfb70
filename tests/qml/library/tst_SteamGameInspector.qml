import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Library
import "../fakes"

TestCase {
    id: testCase
    name: "SteamGameInspector"
    width: 344
    // Tall enough that the whole column is on screen and every control can be clicked.
    height: 1900
    when: windowShown
    visible: true

    // The page's model runs the column's operations; its fake records them.
    Component {
        id: modelComponent
        FakeLibraryModel { optimizer: FakeOptimizer {} }
    }
    Component {
        id: inspectorComponent
        FakeInspector {}
    }
    Component {
        id: viewComponent
        SteamGameInspectorView { width: 344; height: 1900 }
    }

    property var made: []
    function cleanup() {
        for (const objects of made) objects.view.destroy()
        wait(0)
        for (const objects of made) {
            objects.inspector.destroy()
            objects.model.destroy()
        }
        made = []
    }

    function makeView(inspectorProperties) {
        const inspector = inspectorComponent.createObject(testCase, inspectorProperties || {})
        const model = modelComponent.createObject(testCase)
        const view = viewComponent.createObject(testCase, { inspector: inspector, operations: model })
        verify(view !== null)
        made = made.concat([{ view: view, inspector: inspector, model: model }])
        waitForRendering(view)
        return view
    }

    function actionsWith(changes) {
        return Object.assign({ action: "play", downloadPercentText: "", downloadFraction: null,
                               downloadProgressText: "", optimizeOnPlay: false, menu: [] }, changes)
    }

    function test_playAsksForTheOptimisedLaunchExactlyWhenTheModelSaysSo_data() {
        return [{ tag: "target and profile", optimize: true }, { tag: "either missing", optimize: false }]
    }

    function test_playAsksForTheOptimisedLaunchExactlyWhenTheModelSaysSo(data) {
        const view = makeView({ actions: actionsWith({ optimizeOnPlay: data.optimize }) })
        mouseClick(findChild(view, "playButton"))
        compare(view.operations.gamePlays, [{ appID: 1091500, optimizeFirst: data.optimize }])
    }

    function test_whileLaunchingPlayIsPreparingAndDisabled() {
        const view = makeView({ actions: actionsWith({}) })
        view.operations.optimizer.launching = true
        const play = findChild(view, "playButton")
        compare(play.enabled, false)
        verify(findAll(play, item => item.text === "Preparing\u2026").length > 0)
        mouseClick(play)
        compare(view.operations.gamePlays, [])
    }

    function test_theMainActionTakesOneFormAtATime_data() {
        return [
            { tag: "stop", action: "stop", shown: "stopButton", hidden: ["downloadCard", "playButton"] },
            { tag: "download", action: "download", shown: "downloadCard", hidden: ["stopButton", "playButton"] },
            { tag: "play", action: "play", shown: "playButton", hidden: ["stopButton", "downloadCard"] }
        ]
    }

    function test_theMainActionTakesOneFormAtATime(data) {
        const view = makeView({ actions: actionsWith({ action: data.action }) })
        verify(shownItem(view, data.shown))
        for (const name of data.hidden) verify(!shownItem(view, name), name)
    }

    function test_stopAndTheDownloadButtonCallTheStore() {
        const view = makeView({ actions: actionsWith({ action: "stop" }) })
        mouseClick(findChild(view, "stopButton"))
        compare(view.operations.stops, 1)
        view.inspector.actions = actionsWith({ action: "download", downloadPercentText: "13%", downloadFraction: 0.125,
                                               downloadProgressText: "12.5 GB / 100 GB \u00B7 13%" })
        waitForRendering(view)
        compare(findChild(view, "downloadPercent").text, "13%")
        verify(shownItem(view, "downloadBar"))
        mouseClick(findChild(view, "viewDownload"))
        compare(view.operations.steamOpened, 1)
    }

    function test_withoutAFractionTheDownloadCardShowsNoPercentageAndNoBar() {
        const view = makeView({ actions: actionsWith({ action: "download",
                                                       downloadProgressText: "" }) })
        verify(!shownItem(view, "downloadPercent"))
        verify(!shownItem(view, "downloadBar"))
        verify(shownItem(view, "viewDownload"))
    }

    function test_theMoreMenuPlaysWithoutOptimisingOpensTheStoreAndHandsTheRestToTheModel() {
        const view = makeView()
        mouseClick(findChild(view, "moreButton"))
        const menu = findChild(view, "moreMenu")
        tryVerify(() => menu.opened)
        compare(menu.count, 3)
        menu.itemAt(0).triggered()
        compare(view.operations.gamePlays, [{ appID: 1091500, optimizeFirst: false }])
        menu.itemAt(1).triggered()
        compare(view.inspector.menuActions, ["restoreBackup"])
        menu.itemAt(2).triggered()
        compare(view.operations.steamStorePages, [1091500])
        menu.close()
    }

    function test_routeCardShowsChipsReasonAndCloud() {
        const view = makeView()
        compare(findChild(view, "engineChip").label, "Wine Engine")
        compare(findChild(view, "engineChip").tint, TolvaneTheme.accent)
        compare(findChild(view, "backendChip").tint, TolvaneTheme.purple)
        compare(findChild(view, "routeReason").text, "This game needs Direct3D 12, which Apple's toolkit handles best")
        compare(findChild(view, "detectedExecutable").text, "Cyberpunk2077.exe")
        compare(findChild(view, "cloudBadge").label, "Steam Default")
        view.inspector.route = Object.assign({}, view.inspector.route, { backendChip: null })
        verify(!shownItem(view, "backendChip"))
    }

    function test_diffRowsHighlightByTheirModifiedFlag() {
        const view = makeView({ profileDiff: { shown: true, rows: [
            { key: "Resolution", baselineValue: "1920x1080", effectiveValue: "2560x1440", isModified: true },
            { key: "Upscaling", baselineValue: "FSR 2 Quality", effectiveValue: "FSR 2 Quality", isModified: false }] } })
        verify(shownItem(view, "diffTable"))
        verify(!shownItem(view, "diffPrompt"))
        const modified = findChild(view, "diffRow.Resolution")
        const plain = findChild(view, "diffRow.Upscaling")
        compare(modified.color, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12))
        compare(findChild(modified, "diffKey").color, TolvaneTheme.accent)
        compare(findChild(modified, "diffKey").font.weight, Font.DemiBold)
        compare(findChild(modified, "diffEffective").color, TolvaneTheme.accent)
        compare(findChild(modified, "diffBaseline").color.toString(), TolvaneTheme.secondary.toString())
        compare(findChild(modified, "diffBaseline").font.weight, Font.Normal)
        compare(plain.color, TolvaneTheme.clear)
        compare(findChild(plain, "diffKey").color, TolvaneTheme.primary)
        compare(findChild(plain, "diffEffective").font.weight, Font.Normal)
    }

    function test_aMissingProfileShowsThePromptNotAPartialTable() {
        const view = makeView({ profileDiff: { shown: false, rows: [] } })
        verify(!shownItem(view, "diffTable"))
        verify(shownItem(view, "diffPrompt"))
        mouseClick(findChild(view, "openBenchmarkLab"))
        compare(view.operations.shownSections, ["benchmark"])
    }

    function test_overrideMenusShowTheModelsChoiceAndHandBackTheChosenValue() {
        const overrides = { customized: true, fillScreen: true, launchArguments: "-novid",
                            menus: [{ menu: "resolution", label: "Resolution", currentIndex: 2,
                                      entries: [{ value: "Baseline", title: "Baseline" },
                                                { value: "1920x1080", title: "1920\u00D71080" },
                                                { value: "2560x1440", title: "2560\u00D71440" }] }] }
        const view = makeView({ overrides: overrides })
        const menu = findChild(view, "overrideMenu.resolution")
        compare(menu.displayText, "2560\u00D71440")
        menu.activated(1)
        compare(view.inspector.overrideChoices, [{ menu: "resolution", value: "1920x1080" }])
        verify(shownItem(view, "customizedBadge"))
        compare(findChild(view, "resetOverrides").enabled, true)
        compare(findChild(view, "fullScreenSwitch").checked, true)
        mouseClick(findChild(view, "fullScreenSwitch"))
        compare(view.inspector.fillScreenChoices, [false])
        mouseClick(findChild(view, "resetOverrides"))
        compare(view.inspector.resets, 1)
    }

    // WCAG's relative luminance of a drawn pixel.
    function luminance(pixel) {
        const channel = value => value <= 0.04045 ? value / 12.92 : Math.pow((value + 0.055) / 1.055, 2.4)
        return 0.2126 * channel(pixel.r) + 0.7152 * channel(pixel.g) + 0.0722 * channel(pixel.b)
    }

    // The contrast between a drawn entry's most common colour (its highlight) and its pixel furthest from it (the
    // core of its text's strokes), as the open list draws the entry over its own background.
    function drawnContrast(entry, popup) {
        const popupItem = popup.background.parent
        const image = grabImage(popupItem)
        const corner = entry.mapToItem(popupItem, 0, 0)
        const pixels = []
        for (let y = Math.ceil(corner.y); y < Math.floor(corner.y + entry.height); ++y) {
            for (let x = Math.ceil(corner.x); x < Math.floor(corner.x + entry.width); ++x) pixels.push(image.pixel(x, y))
        }
        const counts = {}
        let ground = null
        for (const pixel of pixels) {
            const name = pixel.toString()
            counts[name] = (counts[name] || 0) + 1
            if (ground === null || counts[name] > counts[ground.toString()]) ground = pixel
        }
        const groundLight = luminance(ground)
        let ratio = 1
        for (const pixel of pixels) {
            const light = luminance(pixel)
            ratio = Math.max(ratio, (Math.max(light, groundLight) + 0.05) / (Math.min(light, groundLight) + 0.05))
        }
        return ratio
    }

    function test_theOpenMenusHighlightedEntryIsReadable_data() {
        return [{ tag: "light, the current entry", dark: false, steps: 0 },
                { tag: "light, another entry", dark: false, steps: 2 },
                { tag: "dark, the current entry", dark: true, steps: 0 },
                { tag: "dark, another entry", dark: true, steps: 2 }]
    }

    function test_theOpenMenusHighlightedEntryIsReadable(data) {
        TolvaneTheme.darkScheme = data.dark
        const overrides = { menus: [{ menu: "resolution", label: "Resolution", currentIndex: 2,
                                      entries: [{ value: "Baseline", title: "Baseline" },
                                                { value: "1920x1080", title: "1920\u00D71080" },
                                                { value: "2560x1440", title: "2560\u00D71440" }] }] }
        const view = makeView({ overrides: overrides })
        const menu = findChild(view, "overrideMenu.resolution")
        mouseClick(menu)
        tryVerify(() => menu.popup.opened)
        const list = menu.popup.contentItem
        // The list opens on the current entry; the arrow keys move the highlight as the pointer does.
        for (let step = 0; step < data.steps; ++step) keyClick(Qt.Key_Up)
        const index = 2 - data.steps
        tryCompare(menu, "highlightedIndex", index)
        const entry = list.itemAtIndex(index)
        verify(entry.highlighted)
        waitForRendering(entry)
        const contrast = drawnContrast(entry, menu.popup)
        menu.popup.close()
        TolvaneTheme.darkScheme = true
        verify(contrast >= 4.5, "the highlighted entry's text stands at " + contrast.toFixed(2) + ":1")
    }

    function test_withoutAnOverrideThereIsNoBadgeAndNoReset() {
        const view = makeView()
        verify(!shownItem(view, "customizedBadge"))
        compare(findChild(view, "resetOverrides").enabled, false)
    }

    function test_theArgumentsFieldKeepsItsTextWhileTyping() {
        const view = makeView()
        const field = findChild(view, "launchArguments")
        field.forceActiveFocus()
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Space)
        // The model stores nothing for spaces alone, yet the field keeps them and its cursor.
        compare(view.inspector.argumentEdits, [" ", "  "])
        compare(field.text, "  ")
        compare(field.cursorPosition, 2)
        keyClick(Qt.Key_A)
        compare(view.inspector.argumentEdits.length, 3, "one write per keystroke")
        compare(field.text, "  a")
        // Once the field lets go, it shows what the model holds.
        view.inspector.overrides = Object.assign({}, view.inspector.overrides, { launchArguments: "  a" })
        field.focus = false
        compare(field.text, "  a")
    }

    function test_theInfoCardShowsScoresPillsAndFacts() {
        const view = makeView()
        compare(findChild(view, "metacriticScore").text, "86")
        compare(findChild(view, "metacriticScore").color, TolvaneTheme.green)
        verify(shownItem(view, "reviewRow"))
        verify(findChild(view, "pill.Single-Player") !== null)
        verify(findChild(view, "pill.Controller Ready") !== null)
        verify(!shownItem(view, "completionBlock"))
        compare(findChild(findChild(view, "fact.Genre"), "factValue").readOnly, true)
    }

    function test_everySymbolOfTheInspectorIsMapped() {
        const view = makeView({ actions: actionsWith({ action: "play" }) })
        const icons = findAll(view, item => item.symbol !== undefined && item.font !== undefined
                                            && item.font.family === "Material Icons" && item.symbol !== "")
        verify(icons.length > 5)
        for (const icon of icons) verify(icon.text !== "", "symbol " + icon.symbol + " is not mapped")
    }

    function shownItem(root, name) {
        const item = findChild(root, name)
        if (item === null) return false
        for (let node = item; node !== null && node !== root; node = node.parent) {
            if (!node.visible) return false
        }
        return true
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
}
