import QtQuick
import QtTest
import Tolvane.Artwork
import Tolvane.ArtworkFixtures

// The local game cover tile over the real cover loader, image provider and custom artwork store, with picture
// files written for each case.
TestCase {
    id: testCase
    name: "LocalGameCoverArt"
    when: windowShown
    width: 400
    height: 300

    Component {
        id: tileComponent
        LocalGameCoverArt {
            width: 300
            artworkStore: ArtworkFixtures.customArtwork
            coverLoader: ArtworkFixtures.localCovers
            title: "Lantern"
            fallbackSymbol: "shippingbox.fill"
        }
    }
    SignalSpy {
        id: loads
        target: ArtworkFixtures.localCovers
        signalName: "loadFinished"
    }

    property var usedKeys: []

    // Loads that a cover removal of the last test started finish before the count starts.
    function init() {
        ArtworkFixtures.settle()
        wait(0)
        loads.clear()
    }
    function cleanup() {
        ArtworkFixtures.reset(testCase.usedKeys)
        testCase.usedKeys = []
    }

    // A game folder holding the given pictures (relative path and size), and the path of its program.
    function gameWith(name, pictures) {
        for (const picture of pictures)
            ArtworkFixtures.writePicture(name + "/" + picture[0], picture[1], picture[2], "#3070c0")
        const target = ArtworkFixtures.folder + "/" + name + "/game.exe"
        testCase.usedKeys = testCase.usedKeys.concat(["local:" + target.toLowerCase()])
        return target
    }

    // The test case item itself is not drawn; tiles are laid on the window's content so their pictures load.
    readonly property Item stage: testCase.Window.window ? testCase.Window.window.contentItem : testCase

    function makeTile(target, tileHeight) {
        return createTemporaryObject(tileComponent, testCase.stage, { targetPath: target, height: tileHeight })
    }

    function settled(tile) {
        ArtworkFixtures.settle()
        tryCompare(tile, "pendingTicket", 0)
    }

    function test_placeholderSizes_data() {
        return [
            { tag: "80", tileHeight: 80, spacing: 2, symbolSize: 16, titled: false },
            { tag: "90", tileHeight: 90, spacing: 10, symbolSize: 36, titled: false },
            { tag: "91", tileHeight: 91, spacing: 10, symbolSize: 36, titled: true }
        ]
    }

    // A game with no picture draws the placeholder, sized by the tile's height.
    function test_placeholderSizes(data) {
        const tile = makeTile(gameWith("empty-" + data.tag, []), data.tileHeight)
        settled(tile)
        const placeholder = findChild(tile, "placeholder")
        verify(placeholder.visible)
        verify(!findChild(tile, "widePicture").visible)
        verify(!findChild(tile, "iconBackdrop").visible)
        const symbol = findChild(tile, "fallbackSymbol")
        compare(symbol.size, data.symbolSize)
        compare(symbol.parent.spacing, data.spacing)
        compare(findChild(tile, "placeholderTitle").visible, data.titled)
    }

    function test_iconSides_data() {
        return [
            { tag: "200", tileHeight: 200, side: 76, radius: 14, spacing: 10 },
            { tag: "100", tileHeight: 100, side: 62, radius: 14, spacing: 10 },
            { tag: "80", tileHeight: 80, side: 49.6, radius: 6, spacing: 4 }
        ]
    }

    // An icon found in the game folder sits on the backdrop at min(0.62 × height, 76).
    function test_iconSides(data) {
        const tile = makeTile(gameWith("icon-" + data.tag, [["game.ico", 64, 64]]), data.tileHeight)
        settled(tile)
        verify(tile.showsIcon)
        verify(findChild(tile, "iconBackdrop").visible)
        verify(!findChild(tile, "placeholder").visible)
        const picture = findChild(tile, "iconPicture")
        tryCompare(picture, "ready", true)
        fuzzyCompare(picture.width, data.side, 0.01)
        compare(picture.radius, data.radius)
        compare(picture.parent.parent.spacing, data.spacing)
        compare(findChild(tile, "iconTitle").visible, data.tileHeight > 90)
    }

    // A saved cover in the folder fills the tile; a second tile of the game shows it from memory, without a load.
    function test_wideCoverFillsAndIsKept() {
        const target = gameWith("wide", [["cover.png", 480, 240]])
        const tile = makeTile(target, 120)
        settled(tile)
        compare(loads.count, 1)
        verify(tile.showsWideCover)
        const picture = findChild(tile, "widePicture")
        tryCompare(picture, "ready", true)
        verify(!findChild(tile, "placeholder").visible)
        verify(ArtworkFixtures.hasLocalPicture(target))

        const second = makeTile(target, 60)
        verify(second.showsWideCover)
        compare(second.pendingTicket, 0)
        compare(loads.count, 1)
        tryCompare(findChild(second, "widePicture"), "ready", true)
    }

    // The user's own cover is drawn full-bleed even over an icon, and no resolution runs while it exists; removing
    // it brings the game's own picture back.
    function test_customCoverComesFirst() {
        const target = gameWith("custom", [["game.ico", 64, 64]])
        const key = "local:" + target.toLowerCase()
        ArtworkFixtures.customArtwork.installImageFile(ArtworkFixtures.writePicture("pictures/mine.png", 60, 80, "red"),
                                                      key, "", "")
        ArtworkFixtures.settle()
        const tile = makeTile(target, 120)
        tryCompare(tile, "showsWideCover", true)
        compare(tile.pendingTicket, 0)
        const picture = findChild(tile, "widePicture")
        tryCompare(picture, "ready", true)
        compare(picture.pictureSize.width, 60)
        compare(picture.pictureSize.height, 80)
        verify(!ArtworkFixtures.isKnownToLocalMemory(target))
        compare(loads.count, 0)

        ArtworkFixtures.customArtwork.removeCustomImage(key, target)
        settled(tile)
        compare(loads.count, 1)
        verify(tile.showsIcon)
        tryCompare(findChild(tile, "iconPicture"), "ready", true)
    }

    // A remembered miss is not resolved again: the next tile draws the placeholder at once with no load.
    function test_aMissResolvesNothing() {
        const target = gameWith("nothing", [["readme.txt", 1, 1]])
        const first = makeTile(target, 120)
        settled(first)
        compare(loads.count, 1)
        verify(ArtworkFixtures.isKnownToLocalMemory(target))
        verify(!ArtworkFixtures.hasLocalPicture(target))

        const second = makeTile(target, 120)
        compare(second.pendingTicket, 0)
        compare(second.loadedPath, target)
        verify(!second.displayed.shown)
        ArtworkFixtures.settle()
        compare(loads.count, 1)
        verify(findChild(second, "placeholder").visible)
    }

    // A tile that moves to another game while its load runs keeps the new game's outcome only.
    function test_aNewTargetDropsTheOldLoad() {
        const wide = gameWith("moving-wide", [["cover.png", 480, 240]])
        const empty = gameWith("moving-empty", [])
        const tile = makeTile(wide, 120)
        const firstTicket = tile.pendingTicket
        verify(firstTicket > 0)
        tile.targetPath = empty
        verify(tile.pendingTicket !== firstTicket)
        settled(tile)
        compare(tile.loadedPath, empty)
        verify(!tile.displayed.shown)
        verify(findChild(tile, "placeholder").visible)
    }
}
