import QtQuick
import QtQuick.Dialogs
import QtTest
import Tolvane.Design
import Tolvane.Library
import "../fakes"

// The library page's ways in for files: the drop, the Add buttons with their panel, and the import strip.
TestCase {
    id: testCase
    name: "LibraryImport"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: libraryComponent
        FakeSteamLibrary {}
    }
    Component {
        id: modelComponent
        FakeLibraryModel {}
    }
    Component {
        id: pageComponent
        LibraryWorkspaceView { width: 1180; height: 740 }
    }

    // The Steam library and the model outlive their page, as the route's do: the page goes first.
    property var made: []

    function cleanup() {
        for (const objects of made) objects.page.destroy()
        wait(0)
        for (const objects of made) {
            objects.model.destroy()
            objects.library.destroy()
        }
        made = []
    }

    function makePage(modelProperties) {
        const library = libraryComponent.createObject(testCase)
        const model = modelComponent.createObject(testCase, Object.assign({ steamLibrary: library }, modelProperties))
        const page = pageComponent.createObject(testCase, { model: model })
        verify(page !== null)
        made = made.concat([{ page: page, model: model, library: library }])
        return page
    }

    function file(path) { return Qt.resolvedUrl("file://" + path) }

    // The file URLs of a drop go to the page's model in drop order, whatever the filter; the page shows the imported
    // games only once the model says a game was added. A drop without any file URL is refused.
    function test_dropHandsTheFilesToTheStoreInOrder() {
        const page = makePage({ filter: "Store", mainPane: "store" })
        verify(page.handleFileDrop([file("/g/b.exe"), Qt.resolvedUrl("https://example.org/a"), file("/g/Folder")]))
        compare(page.model.fileImports.length, 1)
        compare(page.model.fileImports[0].urls, ["file:///g/b.exe", "file:///g/Folder"])
        compare(page.model.filter, "Store", "nothing added yet")
        page.model.fileImports[0].onImported()
        compare(page.model.filter, "Custom")

        verify(!page.handleFileDrop([Qt.resolvedUrl("https://example.org/a")]))
        verify(!page.acceptsDrag([Qt.resolvedUrl("https://example.org/a")]), "a dragged link lights no overlay")
        verify(page.acceptsDrag([Qt.resolvedUrl("https://example.org/a"), file("/g/b.exe")]))
        verify(!page.handleFileDrop([]))
        compare(page.model.fileImports.length, 1)
        verify(!findChild(page, "dropOverlay").visible, "no drag hovers")
    }

    // The strip shows the import's progress line with a spinner and goes when the line is cleared; while an import
    // runs both add buttons are disabled and the pane's says so.
    function test_importStripAndAddButtonsFollowTheImport() {
        const page = makePage({ filter: "Custom", mainPane: "custom" })
        const strip = findChild(page, "importStrip")
        const add = findChild(page, "addButton")
        let choose = null
        tryVerify(() => (choose = findChild(page, "chooseFileOrFolderButton")) !== null)
        verify(!strip.visible)
        verify(add.enabled && choose.enabled)
        verify(findAll(choose, child => child.text === "Choose File or Folder…").length > 0)

        page.model.isImportingGame = true
        page.model.importStatusMessage = "Preparing import…"
        verify(strip.visible)
        compare(findChild(strip, "importStatus").text, "Preparing import…")
        verify(!add.enabled && !choose.enabled)
        verify(findAll(choose, child => child.text === "Importing…").length > 0)
        verify(findAll(choose, child => child.text === "Choose File or Folder…").length === 0)

        page.model.importStatusMessage = "Extracting game.zip (zip)…"
        compare(findChild(strip, "importStatus").text, "Extracting game.zip (zip)…")
        page.model.isImportingGame = false
        page.model.importStatusMessage = ""
        verify(!strip.visible)
        verify(add.enabled && choose.enabled)
    }

    // Both add buttons present one panel; its choosers carry the panel's texts and filters, and what they choose
    // goes to the page's model with the completion that shows the imported games.
    function test_addPanelChoosesFilesOrAFolder() {
        const page = makePage({ filter: "All", mainPane: "games" })
        const panel = findChild(page, "addGamePanel")
        verify(!panel.opened)
        mouseClick(findChild(page, "addButton"))
        tryVerify(() => panel.opened)
        compare(panel.panelTitle, "Add Game, Archive (.zip / .rar / .7z), Disc Image, or ROM")
        compare(panel.message, "Choose a .zip, .rar, .7z, .nkit.iso, .iso, .dmg, .exe, .msi, .app, .pkg, console ROM, or game folder.")
        for (const chooser of [panel.filesChooser, panel.folderChooser]) {
            compare(chooser.title, panel.panelTitle)
            compare(chooser.acceptLabel, "Add to Tolvane")
        }
        compare(panel.filesChooser.fileMode, FileDialog.OpenFiles)
        compare(panel.filesChooser.nameFilters, page.model.addGameNameFilters)

        panel.importChosen([])
        compare(page.model.fileImports.length, 0, "nothing chosen, nothing imported")
        panel.importChosen([file("/g/one.iso"), file("/g/two.zip")])
        tryVerify(() => !panel.opened)
        compare(page.model.fileImports[0].urls, ["file:///g/one.iso", "file:///g/two.zip"])
        page.model.fileImports[0].onImported()
        compare(page.model.filter, "Custom")

        page.model.mainPane = "custom"
        let choose = null
        tryVerify(() => (choose = findChild(page, "chooseFileOrFolderButton")) !== null)
        waitForRendering(choose)
        mouseClick(choose)
        tryVerify(() => panel.opened)
        mouseClick(findChild(panel.contentItem, "cancelAddButton"))
        tryVerify(() => !panel.opened)
        compare(page.model.fileImports.length, 1)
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
