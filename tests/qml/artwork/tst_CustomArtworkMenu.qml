import QtQuick
import QtTest
import Tolvane.Artwork
import "../fakes"

TestCase {
    id: testCase
    name: "CustomArtworkMenu"
    when: windowShown
    width: 400
    height: 300

    Component {
        id: storeComponent
        FakeCustomArtwork {}
    }
    Component {
        id: menuComponent
        CustomArtworkMenu {}
    }

    function makeMenu(store, key) {
        return createTemporaryObject(menuComponent, testCase, { artworkStore: store, artKey: key,
                                                                gameTitle: "Lantern", localTargetPath: "/games/Lantern.exe",
                                                                localWorkingDir: "/games" })
    }

    // Without a cover the menu offers the upload only; an install anywhere switches both entries on every menu of
    // the key, and a reset removes the cover with the local target path.
    function test_entriesFollowTheStoresRevision() {
        const store = createTemporaryObject(storeComponent, testCase)
        const menu = makeMenu(store, "local:/games/lantern.exe")
        const other = makeMenu(store, "local:/games/lantern.exe")
        const stranger = makeMenu(store, "steam:570")
        menu.open()
        const upload = findChild(menu.contentItem, "uploadCoverItem")
        const reset = findChild(menu.contentItem, "resetCoverItem")
        compare(upload.text, "Upload Cover Image\u2026")
        verify(!reset.visible)

        store.installImageFile("/pictures/lantern.png", "local:/games/lantern.exe", "/games/Lantern.exe", "/games")
        compare(upload.text, "Change Cover Image\u2026")
        verify(reset.visible)
        verify(other.hasCustomCover)
        verify(!stranger.hasCustomCover)

        reset.triggered()
        compare(store.removals, [["local:/games/lantern.exe", "/games/Lantern.exe"]])
        compare(upload.text, "Upload Cover Image\u2026")
        verify(!other.hasCustomCover)
        menu.close()
    }

    // The upload entry opens the chooser, built at that first opening, which names the game and takes one picture.
    function test_chooserWording() {
        const store = createTemporaryObject(storeComponent, testCase)
        const menu = makeMenu(store, "web:krunker")
        compare(menu.dialog, null, "no chooser before the upload entry is taken")
        menu.open()
        findChild(menu.contentItem, "uploadCoverItem").triggered()
        verify(menu.dialog !== null)
        verify(menu.dialog.visible)
        compare(menu.dialog.title, "Choose Cover Image for Lantern")
        compare(menu.dialog.acceptLabel, "Use Image")
        verify(menu.dialog.nameFilters[0].indexOf("*.heic") >= 0)
        const chooser = menu.dialog
        chooser.close()
        findChild(menu.contentItem, "uploadCoverItem").triggered()
        compare(menu.dialog, chooser, "a later upload opens the same chooser")
        chooser.close()
        menu.close()
    }
}
