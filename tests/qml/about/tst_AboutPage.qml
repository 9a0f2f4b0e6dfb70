import QtQuick
import QtTest
import Tolvane.About
import Tolvane.AboutFixtures

TestCase {
    id: testCase
    name: "AboutPage"
    width: 680
    height: 610
    when: windowShown
    visible: true

    Component { id: pageComponent; LegalAndAboutView {} }
    // Reads the clipboard back as plain text.
    Component { id: pasteTarget; TextEdit { textFormat: TextEdit.PlainText } }

    function findAll(item, test, found) {
        found = found || []
        if (test(item)) found.push(item)
        const children = item.children
        if (children) {
            for (let i = 0; i < children.length; ++i) findAll(children[i], test, found)
        }
        return found
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, testCase, { facts: UnversionedBuild })
        verify(page !== null)
        return page
    }

    function clipboardText() {
        const target = createTemporaryObject(pasteTarget, testCase)
        target.paste()
        return target.text
    }

    function test_pillWithoutVersionAndBuild() {
        const page = makePage()
        compare(page.width, 680)
        compare(page.height, 610)
        compare(findChild(page, "versionPill").text, "v8.0 (80)")
    }

    // Every notice of the build shows with its licence; the streaming software is credited as run apart.
    function test_noticesListTheLinkedLibrariesAndTheStreamingRow() {
        const page = makePage()
        const rows = findAll(page, item => item.objectName === "attributionRow")
        compare(rows.length, UnversionedBuild.attributions.length)
        const licences = {}
        for (const row of rows) licences[row.name] = row.licence
        compare(licences["Qt 6"], "LGPL-3.0-only")
        compare(licences["SDL2"], "Zlib")
        compare(licences["XCB (with EWMH, X-Resource and RandR)"], "MIT")
        compare(licences["Inter"], "OFL-1.1")
        compare(rows[rows.length - 1].name, "Sunshine & Moonlight")
        compare(rows[rows.length - 1].licence, "GPL-3.0 (External Only)")
        // The first card says what the notice says: built on what is credited, not "without outside dependencies".
        const statement = findChild(page, "authorshipCard").body
        compare(statement, UnversionedBuild.authorshipStatement)
        verify(statement.indexOf("without outside dependencies") < 0)
    }

    function test_copyPutsTheNoticeOnTheClipboardOnce() {
        const page = makePage()
        const copy = findChild(page, "copyLegalNotice")
        compare(copy.text, "Copy Legal Notice")
        mouseClick(copy)
        compare(copy.text, "Copied Legal Notice")
        const notice = clipboardText()
        const lines = notice.split("\n")
        compare(lines[0], "Tolvane Studio v8.0 (Build 80)")
        compare(lines[1], UnversionedBuild.authorshipStatement)
        verify(notice.indexOf("SDL2 (Zlib)") > 0)
        verify(!notice.endsWith("\n"))

        mouseClick(copy)
        compare(copy.text, "Copied Legal Notice")
        compare(clipboardText(), notice)
    }

    function test_closeAsksTheOwner() {
        const page = makePage()
        const spy = createTemporaryObject(spyComponent, testCase, { target: page })
        mouseClick(findChild(page, "closeAbout"))
        compare(spy.count, 1)
    }

    // The tour button shows only where the tour can run; it raises the tour and closes the sheet.
    function test_tourButtonRaisesTheTourAndClosesTheSheet() {
        const page = makePage()
        verify(!findChild(page, "runTour").visible)
        page.tourAvailable = true
        verify(findChild(page, "runTour").visible)
        const closed = createTemporaryObject(spyComponent, testCase, { target: page })
        const tour = createTemporaryObject(spyComponent, testCase, { target: page, signalName: "tourRequested" })
        mouseClick(findChild(page, "runTour"))
        compare(tour.count, 1)
        compare(closed.count, 1)
    }

    // The sheet is dismissed before the tour is asked for.
    function test_tourButtonDismissesTheSheetThenAsksForTheTour() {
        const page = createTemporaryObject(pageComponent, testCase, { facts: UnversionedBuild, tourAvailable: true })
        const calls = []
        page.closeRequested.connect(() => calls.push("dismiss"))
        page.tourRequested.connect(() => calls.push("tour"))
        mouseClick(findChild(page, "runTour"))
        compare(calls, ["dismiss", "tour"])
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "closeRequested" }
    }
}
