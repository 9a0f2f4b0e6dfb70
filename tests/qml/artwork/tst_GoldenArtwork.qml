import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.ArtworkFixtures

// The art views against checked-in screenshots, over the real cover loader, image provider and custom artwork store.
// Local game tiles: the placeholder of a game without pictures, a saved cover filling its tile, an icon on its
// backdrop, and the user's own cover. Steam games: the icon, banner and cover fallbacks, and the same views drawing
// a game's own cover, then a header downloaded from a loopback image host. On a mismatch the rendering is written as
// <name>.actual.png into the working folder, for review.
TestCase {
    id: testCase
    name: "GoldenArtwork"
    width: 860
    height: 300
    when: windowShown
    visible: true

    readonly property real channelTolerance: 10 / 255
    readonly property real outlierShare: 0.002

    Component {
        id: frameComponent
        Rectangle {
            width: 860
            height: 150
            color: TolvaneTheme.windowBackground
            property alias row: row

            Row {
                id: row
                x: 16
                y: 15
                spacing: 12
            }
        }
    }
    Component {
        id: tileComponent
        LocalGameCoverArt {
            width: 200
            height: 120
            artworkStore: ArtworkFixtures.customArtwork
            coverLoader: ArtworkFixtures.localCovers
            fallbackSymbol: "gamecontroller.fill"
        }
    }
    Component {
        id: steamFrameComponent
        Rectangle {
            width: 860
            height: 300
            color: TolvaneTheme.windowBackground
            property int fallbackApp: 440
            property int loadedApp: 9400
            Repeater {
                model: [{ app: parent.fallbackApp, y: 15 }, { app: parent.loadedApp, y: 160 }]
                Row {
                    required property var modelData
                    x: 16
                    y: modelData.y
                    spacing: 16
                    GameIcon { size: 64; appID: modelData.app; artworkStore: ArtworkFixtures.customArtwork }
                    GameHeroArt {
                        width: 300
                        height: 125
                        cornerRadius: 12
                        appID: modelData.app
                        title: "Harbour Lights"
                        artworkStore: ArtworkFixtures.customArtwork
                    }
                    GameCoverArt {
                        width: 220
                        height: 125
                        topRadius: 14
                        appID: modelData.app
                        title: "Harbour Lights: The Long Voyage Home of the Lamplighters"
                        artworkStore: ArtworkFixtures.customArtwork
                    }
                }
            }
        }
    }
    Component {
        id: goldenComponent
        Image { smooth: false; cache: false }
    }

    property var usedKeys: []
    function cleanup() {
        ArtworkFixtures.reset(testCase.usedKeys)
        testCase.usedKeys = []
    }

    // A game folder holding the given pictures (relative path, size and colour), and the path of its program.
    function gameWith(name, pictures) {
        for (const picture of pictures)
            ArtworkFixtures.writePicture(name + "/" + picture[0], picture[1], picture[2], picture[3])
        const target = ArtworkFixtures.folder + "/" + name + "/game.exe"
        testCase.usedKeys = testCase.usedKeys.concat(["local:" + target.toLowerCase()])
        return target
    }

    readonly property Item stage: testCase.Window.window ? testCase.Window.window.contentItem : testCase

    function test_tilesMatchTheirScreenshot() {
        TolvaneTheme.darkScheme = true
        const own = gameWith("golden-own", [["game.ico", 64, 64, "#30a050"]])
        ArtworkFixtures.customArtwork.installImageFile(
            ArtworkFixtures.writePicture("pictures/golden-mine.png", 60, 80, "#c03040"),
            "local:" + own.toLowerCase(), "", "")
        ArtworkFixtures.settle()
        const games = [
            { target: gameWith("golden-empty", []), title: "Lantern Run" },
            { target: gameWith("golden-wide", [["cover.png", 480, 240, "#d08030"]]), title: "Star Courier" },
            { target: gameWith("golden-icon", [["game.ico", 64, 64, "#3070c0"]]), title: "Pocket Orbit" },
            { target: own, title: "Harbour Lights" }
        ]
        const frame = createTemporaryObject(frameComponent, testCase.stage)
        const tiles = games.map(game => tileComponent.createObject(frame.row,
                                                                  { targetPath: game.target, title: game.title }))
        ArtworkFixtures.settle()
        for (const tile of tiles) tryCompare(tile, "pendingTicket", 0)
        tryCompare(findChild(tiles[1], "widePicture"), "ready", true)
        tryCompare(findChild(tiles[2], "iconPicture"), "ready", true)
        tryCompare(findChild(tiles[3], "widePicture"), "ready", true)
        matchesScreenshot(frame, "artwork-local-tiles-860x150.png")
    }

    function test_steamViewsMatchTheirScreenshot() {
        TolvaneTheme.darkScheme = true
        const key = ArtworkFixtures.customArtwork.keyForSteamGame(9400)
        testCase.usedKeys = testCase.usedKeys.concat([key])
        const file = ArtworkFixtures.writePicture("pictures/golden-steam.png", 120, 90, "#2f8f9f")
        ArtworkFixtures.customArtwork.installImageFile(file, key, "", "")
        ArtworkFixtures.settle()
        const frame = createTemporaryObject(steamFrameComponent, testCase.stage)
        tryVerify(function() {
            return findChildren(frame, "picture").filter(picture => picture.ready).length === 3
        }, 5000)
        matchesScreenshot(frame, "artwork-steam-views-860x300.png")
    }

    // The same views over a header downloaded from the image host, beside a game the host has nothing for.
    function test_downloadedSteamArtMatchesItsScreenshot() {
        TolvaneTheme.darkScheme = true
        verify(ArtworkFixtures.serveSteamHeaders([9410], "#7f3fbf", 0))
        ArtworkFixtures.setForcedOffline(false)
        const frame = createTemporaryObject(steamFrameComponent, testCase.stage, { loadedApp: 9410 })
        const pictures = findChildren(frame, "picture")
        tryVerify(function() {
            return pictures.filter(picture => picture.ready).length === 3
                    && pictures.filter(picture => picture.fetching).length === 0
        }, 20000)
        matchesScreenshot(frame, "artwork-steam-downloaded-860x300.png")
    }

    function findChildren(item, name) {
        let found = []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name) found.push(child)
            found = found.concat(findChildren(child, name))
        }
        return found
    }

    function matchesScreenshot(frame, file) {
        const width = frame.width
        const height = frame.height
        waitForRendering(frame)
        const actual = grabImage(frame)
        const golden = createTemporaryObject(goldenComponent, testCase,
                                             { source: Qt.resolvedUrl("../../golden/" + file) })
        tryVerify(function() { return golden.status !== Image.Loading }, 5000)
        if (golden.status !== Image.Ready) {
            actual.save(file.replace(".png", ".actual.png"))
            fail("no screenshot " + file + "; the rendering was written beside the test's working folder")
        }
        compare(golden.sourceSize.width, width)
        compare(golden.sourceSize.height, height)
        waitForRendering(golden)
        const expected = grabImage(golden)
        if (actual.equals(expected)) return
        let outliers = 0
        let worst = 0
        for (let y = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x) {
                const a = actual.pixel(x, y)
                const e = expected.pixel(x, y)
                const difference = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
                if (difference > channelTolerance) ++outliers
                worst = Math.max(worst, difference)
            }
        }
        if (outliers > outlierShare * width * height) actual.save(file.replace(".png", ".actual.png"))
        verify(outliers <= outlierShare * width * height,
               outliers + " pixels differ by more than the tolerance (worst " + Math.round(worst * 255) + "/255)")
    }
}
