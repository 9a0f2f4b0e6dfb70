import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Artwork
import Tolvane.ArtworkFixtures

// The three art views of a Steam game over the real image provider and custom artwork store.
TestCase {
    id: testCase
    name: "SteamArtViews"
    when: windowShown
    width: 400
    height: 300

    Component {
        id: iconComponent
        GameIcon { size: 64; artworkStore: ArtworkFixtures.customArtwork }
    }
    Component {
        id: heroComponent
        GameHeroArt { width: 300; height: 120; title: "Harbour Lights"; artworkStore: ArtworkFixtures.customArtwork }
    }
    Component {
        id: coverComponent
        GameCoverArt { width: 200; height: 120; title: "Harbour Lights"; artworkStore: ArtworkFixtures.customArtwork }
    }

    property var usedKeys: []
    function cleanup() {
        TolvaneTheme.disableEntranceAnimations = false
        ArtworkFixtures.reset(testCase.usedKeys)
        testCase.usedKeys = []
    }

    readonly property Item stage: testCase.Window.window ? testCase.Window.window.contentItem : testCase

    // Installs a one-colour cover of the given size as the game's own.
    function installCover(appID, width, height) {
        const key = ArtworkFixtures.customArtwork.keyForSteamGame(appID)
        testCase.usedKeys = testCase.usedKeys.concat([key])
        const file = ArtworkFixtures.writePicture("steam/" + appID + ".png", width, height, "#c03040")
        ArtworkFixtures.customArtwork.installImageFile(file, key, "", "")
        ArtworkFixtures.settle()
    }

    function test_hues_data() {
        return [
            { tag: "0", appID: 0, hue: 0 },
            { tag: "1", appID: 1, hue: 241 / 360 },
            { tag: "440", appID: 440, hue: 304 / 360 },
            { tag: "730", appID: 730, hue: 354 / 360 }
        ]
    }

    // The fallbacks' hue depends on the application id alone.
    function test_hues(data) {
        const cover = createTemporaryObject(coverComponent, testCase.stage, { appID: data.appID })
        const hero = createTemporaryObject(heroComponent, testCase.stage, { appID: data.appID })
        fuzzyCompare(cover.hue, data.hue, 1e-9)
        fuzzyCompare(hero.hue, data.hue, 1e-9)
    }

    function test_customCoverInEveryView_data() {
        return [
            { tag: "icon", component: iconComponent },
            { tag: "hero", component: heroComponent },
            { tag: "cover", component: coverComponent }
        ]
    }

    // The game's own cover replaces the fallback in every view; taking it away brings the fallback back.
    function test_customCoverInEveryView(data) {
        installCover(9100, 60, 80)
        const view = createTemporaryObject(data.component, testCase.stage, { appID: 9100 })
        const picture = findChild(view, "picture")
        tryCompare(picture, "ready", true)
        compare(picture.pictureSize.width, 60)
        compare(picture.pictureSize.height, 80)
        verify(!findChild(view, "fallback").visible)

        ArtworkFixtures.customArtwork.removeCustomImage(ArtworkFixtures.customArtwork.keyForSteamGame(9100), "")
        ArtworkFixtures.settle()
        compare(picture.ready, false)
        verify(findChild(view, "fallback").visible)
    }

    // A view moved to another game never shows the previous game's picture.
    function test_anotherGameDropsThePicture() {
        installCover(9200, 40, 40)
        const view = createTemporaryObject(coverComponent, testCase.stage, { appID: 9200 })
        const picture = findChild(view, "picture")
        tryCompare(picture, "ready", true)
        view.appID = 9201
        compare(picture.ready, false)
        verify(findChild(view, "fallback").visible)
        ArtworkFixtures.settle()
        wait(50)
        compare(picture.ready, false)
        verify(findChild(view, "fallback").visible)
    }

    // While screenshots are rendered the pictures are there on the first pass, without waiting.
    function test_screenshotModeDrawsInOnePass() {
        installCover(9300, 50, 30)
        TolvaneTheme.disableEntranceAnimations = true
        for (const component of [iconComponent, heroComponent, coverComponent]) {
            const view = createTemporaryObject(component, testCase.stage, { appID: 9300 })
            verify(findChild(view, "picture").ready)
            verify(!findChild(view, "fallback").visible)
        }
    }
}
