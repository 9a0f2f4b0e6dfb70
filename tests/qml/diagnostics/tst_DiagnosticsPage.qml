import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Diagnostics
import "../fakes"

TestCase {
    id: testCase
    name: "DiagnosticsPage"
    width: 1180
    height: 900
    when: windowShown
    visible: true

    Component { id: actionsComponent; FakeDiagnosticsActions {} }
    Component { id: optimizerComponent; FakeOptimizer {} }
    Component { id: appModelComponent; FakeAppModel {} }
    Component { id: modelComponent; FakeDiagnosticsModel {} }
    Component {
        id: pageComponent
        DiagnosticsView { width: 1180; height: 900; reduceMotion: true }
    }

    property var made: []

    function cleanup() {
        for (const objects of made) objects.page.destroy()
        wait(0)
        for (const objects of made) objects.model.destroy()
        made = []
    }

    function makePage(modelProperties) {
        const model = modelComponent.createObject(testCase, Object.assign({
            diagnostics: actionsComponent.createObject(testCase),
            optimizer: optimizerComponent.createObject(testCase),
            appModel: appModelComponent.createObject(testCase)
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

    function linesOf(list) {
        return findAll(list, child => child.objectName === "logLine")
            .sort((a, b) => a.y - b.y).map(line => line.text)
    }

    // Showing the page reads the launch log and looks for a backup; nothing has run: the pill reads "Not Run".
    function test_notRunYet() {
        const page = makePage()
        compare(page.model.pageShowings, 1)
        compare(findChild(page, "selfTestPill").label, "Not Run")
        verify(!findChild(page, "selfTestLines").visible)
        verify(findChild(page, "runSelfTest").enabled)
        mouseClick(findChild(page, "runSelfTest"))
        compare(page.model.selfTestRuns, 1)
    }

    function test_runningPassedAndFailed() {
        const page = makePage({
            badgeLabel: "Running…", badgeSymbol: "hourglass", badgeTint: "orange",
            selfTestRows: [{ text: "Running Tolvane transactional self-test…", tint: "primary" }]
        })
        page.model.diagnostics.isRunningSelfTest = true
        const pill = findChild(page, "selfTestPill")
        compare(pill.label, "Running…")
        compare(pill.tint, TolvaneTheme.orange)
        compare(findChild(page, "selfTestIcon").tint, TolvaneTheme.orange)
        verify(!findChild(page, "runSelfTest").enabled)
        const lines = findChild(page, "selfTestLines")
        verify(lines.visible)
        tryCompare(lines, "count", 1)

        page.model.diagnostics.isRunningSelfTest = false
        page.model.badgeLabel = "Failed"
        page.model.badgeTint = "red"
        page.model.selfTestRows = [{ text: "SELFTEST PASS: backup", tint: "green" },
                                   { text: "SELFTEST FAIL: rollback", tint: "red" }]
        verify(findChild(page, "runSelfTest").enabled)
        compare(pill.tint, TolvaneTheme.red)
        tryCompare(lines, "count", 2)
        const shown = findAll(lines, child => child.objectName === "logLine")
        compare(shown.find(line => line.text === "SELFTEST PASS: backup").color, TolvaneTheme.green)
        compare(shown.find(line => line.text === "SELFTEST FAIL: rollback").color, TolvaneTheme.red)

        page.model.badgeLabel = "Passed"
        page.model.badgeTint = "green"
        compare(pill.label, "Passed")
        compare(pill.tint, TolvaneTheme.green)
    }

    function test_restoreFollowsTheBackupCheck() {
        const page = makePage()
        const restore = findChild(page, "restoreBackup")
        verify(!restore.enabled)
        mouseClick(restore)
        compare(page.model.restores, 0)
        page.model.canRestoreBackup = true
        verify(restore.enabled)
        mouseClick(restore)
        compare(page.model.restores, 1)

        verify(!findChild(page, "optimizerMessage").visible)
        page.model.optimizer.message = "Restored system.xml.bak-20261217; the file is writable again."
        verify(findChild(page, "optimizerMessage").visible)
    }

    function test_rerunSetupWizardRaisesTheTour() {
        const page = makePage()
        compare(page.model.tutorialShows, 0)
        mouseClick(findChild(page, "rerunSetupWizard"))
        compare(page.model.tutorialShows, 1)
    }

    function test_supportButtonsCallTheModel() {
        const page = makePage()
        mouseClick(findChild(page, "copyDiagnostics"))
        mouseClick(findChild(page, "openLogsFolder"))
        mouseClick(findChild(page, "openBottleFolder"))
        compare(page.model.diagnosticsCopies, 1)
        compare(page.model.logsFolderOpenings, 1)
        compare(page.model.appModel.bottleFolderOpenings, 1)
    }

    // Logs and messages are plain text: markup in them shows as its characters and loads nothing.
    function test_markupInLogsStaysText() {
        const markup = "wine: <img src=http://example.invalid/x.png><b>bold</b>"
        const page = makePage({ filteredLines: [markup, "second"], lineCountText: "2 lines" })
        page.model.optimizer.message = "<i>" + markup
        const list = findChild(page, "logLines")
        verify(list.visible)
        tryCompare(list, "count", 2)
        const line = findAll(list, child => child.objectName === "logLine")
            .find(item => item.text === markup)
        verify(line !== undefined)
        compare(line.textFormat, TextEdit.PlainText)
        compare(line.length, markup.length)
        const message = findChild(page, "optimizerMessageText")
        compare(message.textFormat, Text.PlainText)
        compare(message.text, "<i>" + markup)
        compare(findChild(page, "lineCount").text, "2 lines")
    }

    function test_consoleControls() {
        const page = makePage()
        verify(findChild(page, "emptyLog").visible)
        compare(findChild(page, "emptyLogMessage").text, "No session log messages yet.")
        verify(!findChild(page, "copyLog").enabled)
        verify(!findChild(page, "reloadLaunchLog").visible)
        verify(!findChild(page, "clearLogFilter").visible)

        const filter = findChild(page, "logFilter")
        filter.forceActiveFocus()
        keyClick(Qt.Key_S)
        compare(page.model.logSearchQuery, "s")
        verify(findChild(page, "clearLogFilter").visible)
        mouseClick(findChild(page, "clearLogFilter"))
        compare(page.model.logSearchQuery, "")

        mouseClick(findChild(page, "logSource.launch"))
        compare(page.model.selectedTab, "launch")
        verify(findChild(page, "reloadLaunchLog").visible)
        mouseClick(findChild(page, "reloadLaunchLog"))
        compare(page.model.reloads, 1)
        page.model.isLoadingLaunchLog = true
        verify(!findChild(page, "reloadLaunchLog").enabled)

        page.model.filteredLines = ["one"]
        verify(findChild(page, "copyLog").enabled)
        mouseClick(findChild(page, "copyLog"))
        compare(page.model.copies, 1)
        page.model.didCopyLog = true
        compare(findChild(page, "copyLog").text, "Copied")
    }
}
