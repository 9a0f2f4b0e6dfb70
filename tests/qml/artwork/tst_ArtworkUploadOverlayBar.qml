import QtQuick
import QtTest
import Tolvane.Artwork
import Tolvane.ArtworkFixtures
import "../fakes"

// The upload bar over a banner, the banner's drop target and the cover menu area of cards.
TestCase {
    id: testCase
    name: "ArtworkUploadOverlayBar"
    when: windowShown
    width: 600
    height: 300

    Component {
        id: storeComponent
        FakeCustomArtwork {}
    }
    Component {
        id: barComponent
        ArtworkUploadOverlayBar {}
    }
    Component {
        id: dropComponent
        ArtworkDropArea { width: 100; height: 60 }
    }
    Component {
        id: menuAreaComponent
        CoverMenuArea { width: 200; height: 120 }
    }

    // The test case item itself is not drawn; the controls are laid on the window's content so they show and take
    // clicks.
    readonly property Item stage: testCase.Window.window ? testCase.Window.window.contentItem : testCase

    function makeBar(store, key, extra) {
        return createTemporaryObject(barComponent, testCase.stage,
                                     Object.assign({ artworkStore: store, artKey: key, gameTitle: "Lantern" }, extra || {}))
    }

    // Without a cover only the upload capsule shows; an install switches every bar of the key; reset passes the
    // local target path.
    function test_buttonsFollowTheStoresRevision() {
        const store = createTemporaryObject(storeComponent, testCase)
        const bar = makeBar(store, "local:/games/lantern.exe", { localTargetPath: "/games/Lantern.exe", localWorkingDir: "/games" })
        const other = makeBar(store, "local:/games/lantern.exe", { y: 40 })
        const stranger = makeBar(store, "steam:570", { y: 80 })
        compare(findChild(bar, "uploadText").text, "Upload Image")
        verify(!findChild(bar, "resetButton").visible)

        store.installImageFile("/pictures/lantern.png", "local:/games/lantern.exe", "/games/Lantern.exe", "/games")
        compare(findChild(bar, "uploadText").text, "Change Image")
        compare(findChild(other, "uploadText").text, "Change Image")
        verify(findChild(bar, "resetButton").visible)
        compare(findChild(stranger, "uploadText").text, "Upload Image")

        mouseClick(findChild(bar, "resetButton"))
        compare(store.removals, [["local:/games/lantern.exe", "/games/Lantern.exe"]])
        compare(findChild(bar, "uploadText").text, "Upload Image")
        verify(!findChild(other, "resetButton").visible)
    }

    function test_sizes_data() {
        return [
            { tag: "compact", compact: true, horizontal: 8, vertical: 4.5, textSize: 10, resetSide: 22 },
            { tag: "regular", compact: false, horizontal: 10, vertical: 5.5, textSize: 11, resetSide: 26 }
        ]
    }

    // The capsule's insets, its type size and the reset circle follow `compact`; the title never widens the bar.
    function test_sizes(data) {
        const store = createTemporaryObject(storeComponent, testCase)
        store.installImageFile("/p.png", "steam:10", "", "")
        const bar = makeBar(store, "steam:10", { compact: data.compact })
        const upload = findChild(bar, "uploadButton")
        const label = findChild(bar, "uploadText")
        compare(label.font.pixelSize, data.textSize)
        compare(upload.width, label.parent.implicitWidth + 2 * data.horizontal)
        compare(upload.height, label.parent.implicitHeight + 2 * data.vertical)
        compare(findChild(bar, "resetButton").width, data.resetSide)
        const longer = makeBar(store, "steam:10", { compact: data.compact, gameTitle: "A very long title ".repeat(12) })
        compare(longer.width, bar.width)
        compare(longer.dialog.title, "Choose Cover Image for " + longer.gameTitle)
    }

    // A local file wins over a picture's bytes; console cards take a picture's bytes only.
    function test_dropsReachTheStore() {
        const store = createTemporaryObject(storeComponent, testCase)
        const area = createTemporaryObject(dropComponent, testCase.stage, { artworkStore: store, artKey: "steam:440" })
        const bytes = new ArrayBuffer(8)
        verify(area.take(["https://example.invalid/a.png", "file:///pictures/a.png"], bytes))
        compare(store.drops[0], [["file:///pictures/a.png"], 8, false, "steam:440"])

        area.imagesOnly = true
        verify(area.take(["file:///pictures/a.png"], bytes))
        compare(store.drops[1], [[], 8, true, "steam:440"])
        verify(!area.take(["file:///pictures/a.png"], new ArrayBuffer(0)))
        compare(area.pictureTypeOf(["text/plain", "image/jpeg", "image/png"]), "image/png")
        compare(area.pictureTypeOf(["text/uri-list"]), "")
    }

    // The area's menu is built at its first opening and kept, for the key; the right-click handler waits for a store
    // and a key.
    function test_menuAreaCarriesTheKey() {
        const store = createTemporaryObject(storeComponent, testCase)
        const area = createTemporaryObject(menuAreaComponent, testCase,
                                           { artworkStore: store, artKey: store.keyForSteamGame(570), gameTitle: "Dota" })
        const tap = findChild(area, "coverMenuTap")
        verify(tap.enabled)
        compare(area.menu, null, "no menu before the first opening")
        area.openMenu()
        tryVerify(() => area.menu !== null && area.menu.opened)
        compare(area.menu.artKey, "steam:570")
        compare(area.menu.gameTitle, "Dota")
        const menu = area.menu
        menu.close()
        tryVerify(() => !menu.visible)
        area.openMenu()
        tryVerify(() => menu.opened)
        compare(area.menu, menu, "a later opening shows the same menu")
        menu.close()
        area.artKey = ""
        verify(!tap.enabled)
        area.artKey = "steam:440"
        area.artworkStore = null
        verify(!tap.enabled)
    }

    Component {
        id: pageComponent
        Item {
            width: 300
            height: 200
            property alias area: pageArea
            CoverMenuArea { id: pageArea; width: 200; height: 120 }
        }
    }

    // A page hidden while a cover's menu is open (another section chosen by its shortcut) closes the menu.
    function test_anOpenMenuClosesWithItsPage() {
        const store = createTemporaryObject(storeComponent, testCase)
        const page = createTemporaryObject(pageComponent, testCase.stage)
        page.area.artworkStore = store
        page.area.artKey = store.keyForSteamGame(570)
        page.area.openMenu()
        tryVerify(() => page.area.menu !== null && page.area.menu.opened)
        page.visible = false
        tryVerify(() => !page.area.menu.visible)
        page.visible = true
        verify(!page.area.menu.visible, "showing the page again opens nothing")
    }

    // Over the real store: installing a picture file switches the bar once the install has finished.
    function test_aRealInstallSwitchesTheBar() {
        const store = ArtworkFixtures.customArtwork
        const bar = makeBar(store, "web:lantern")
        compare(findChild(bar, "uploadText").text, "Upload Image")
        store.installImageFile(ArtworkFixtures.writePicture("bar/cover.png", 300, 200, "green"), "web:lantern", "", "")
        ArtworkFixtures.settle()
        tryCompare(findChild(bar, "uploadText"), "text", "Change Image")
        verify(findChild(bar, "resetButton").visible)
        ArtworkFixtures.reset(["web:lantern"])
        compare(findChild(bar, "uploadText").text, "Upload Image")
    }
}
