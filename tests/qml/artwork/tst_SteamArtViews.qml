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

    Component {
        id: spyComponent
        SignalSpy {}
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

    // The game's own cover replaces the fallback in every view, with no search of Steam's art and no download;
    // taking it away brings the fallback back.
    function test_customCoverInEveryView(data) {
        installCover(9100, 60, 80)
        verify(ArtworkFixtures.serveSteamHeaders([9100], "#20a040", 0))
        ArtworkFixtures.setForcedOffline(false)
        const searches = ArtworkFixtures.steamDiskSearches()
        const view = createTemporaryObject(data.component, testCase.stage, { appID: 9100 })
        const picture = findChild(view, "picture")
        tryCompare(picture, "ready", true)
        compare(picture.pictureSize.width, 60)
        compare(picture.pictureSize.height, 80)
        verify(!findChild(view, "fallback").visible)
        compare(picture.fetching, false)
        compare(ArtworkFixtures.steamDiskSearches(), searches)
        compare(ArtworkFixtures.steamRequestCount(), 0)

        ArtworkFixtures.setForcedOffline(true)
        ArtworkFixtures.customArtwork.removeCustomImage(ArtworkFixtures.customArtwork.keyForSteamGame(9100), "")
        ArtworkFixtures.settle()
        tryCompare(picture, "ready", false)
        verify(findChild(view, "fallback").visible)
    }

    // Another revision of the same game's art keeps the picture on screen until the new one came.
    function test_aNewRevisionKeepsThePictureShown_data() {
        return test_customCoverInEveryView_data()
    }
    function test_aNewRevisionKeepsThePictureShown(data) {
        installCover(9150, 60, 80)
        const view = createTemporaryObject(data.component, testCase.stage, { appID: 9150 })
        const picture = findChild(view, "picture")
        tryCompare(picture, "ready", true)
        const revision = view.revision
        let dropped = false
        const watch = () => { if (!picture.ready) dropped = true }
        picture.readyChanged.connect(watch)
        installCover(9151, 20, 20)
        tryVerify(() => view.revision > revision)
        wait(50)
        picture.readyChanged.disconnect(watch)
        // Never dropped to the fallback in between.
        verify(!dropped)
        verify(picture.ready)
        verify(!findChild(view, "fallback").visible)
        compare(picture.pictureSize.width, 60)
    }

    // A game without local art gets the header downloaded once, in every view.
    function test_aDownloadedHeaderReplacesTheFallback_data() {
        return [
            { tag: "icon", component: iconComponent, width: 64, height: 64 },
            { tag: "hero", component: heroComponent, width: 460, height: 215 },
            { tag: "cover", component: coverComponent, width: 460, height: 215 }
        ]
    }
    function test_aDownloadedHeaderReplacesTheFallback(data) {
        verify(ArtworkFixtures.serveSteamHeaders([9500], "#20a040", 0))
        ArtworkFixtures.setForcedOffline(false)
        const view = createTemporaryObject(data.component, testCase.stage, { appID: 9500 })
        const picture = findChild(view, "picture")
        tryCompare(picture, "ready", true, 20000)
        tryCompare(picture, "fetching", false)
        verify(!findChild(view, "fallback").visible)
        // Scaled down to cover the view at most: the icon's square is cut from the header.
        verify(picture.pictureSize.width <= data.width && picture.pictureSize.height <= data.height)
        if (data.tag === "icon")
            compare(picture.pictureSize.width, picture.pictureSize.height)
        const requests = ArtworkFixtures.steamRequestCount()
        // Another revision asks the memory again, not the network.
        installCover(9501, 20, 20)
        ArtworkFixtures.settle()
        wait(50)
        compare(picture.fetching, false)
        compare(ArtworkFixtures.steamRequestCount(), requests)
        verify(picture.ready)
    }

    // A view moved to another game while the first game's download runs never shows the first game's picture.
    function test_anotherGameDuringADownload() {
        verify(ArtworkFixtures.serveSteamHeaders([9600], "#d08020", 1))
        ArtworkFixtures.setForcedOffline(false)
        const view = createTemporaryObject(coverComponent, testCase.stage, { appID: 9600 })
        const picture = findChild(view, "picture")
        tryCompare(picture, "fetching", true)
        tryVerify(() => ArtworkFixtures.steamRequestCount() > 0, 20000)
        view.appID = 9601
        compare(picture.ready, false)
        tryVerify(() => ArtworkFixtures.hasSteamHeaderInMemory(9600), 20000)
        tryCompare(picture, "fetching", false, 20000)
        compare(picture.ready, false)
        verify(findChild(view, "fallback").visible)
        // Back on the first game, its picture comes from the memory.
        view.appID = 9600
        tryCompare(picture, "ready", true)
    }

    // A cover showing its fallback takes the header a background prefetch brings, through the revision bump alone,
    // and never drops back to the fallback afterwards.
    function test_aPrefetchedHeaderReplacesAShownFallback() {
        verify(ArtworkFixtures.serveSteamHeaders([9900], "#20a040", 0))
        ArtworkFixtures.setForcedOffline(true)
        const view = createTemporaryObject(coverComponent, testCase.stage, { appID: 9900 })
        const picture = findChild(view, "picture")
        const fetches = createTemporaryObject(spyComponent, testCase, { target: picture, signalName: "fetchingChanged" })
        // The view's own download ended empty while offline: the hued fallback is shown.
        tryCompare(fetches, "count", 2)
        compare(picture.ready, false)
        verify(findChild(view, "fallback").visible)
        const revision = view.revision

        let shown = []
        const watch = () => { shown.push(picture.ready) }
        picture.readyChanged.connect(watch)
        ArtworkFixtures.setForcedOffline(false)
        ArtworkFixtures.prefetchSteamArt([9900])
        tryCompare(picture, "ready", true, 20000)
        ArtworkFixtures.waitForPrefetch()
        // Any further announcement of the burst has arrived.
        wait(400)
        picture.readyChanged.disconnect(watch)

        verify(view.revision > revision)
        compare(shown, [true])
        verify(picture.ready)
        verify(!findChild(view, "fallback").visible)
        compare(picture.pictureSize.height, 120)
        verify(picture.pictureSize.width > view.width)
        // The prefetch asked once; the view itself asked nothing more.
        compare(fetches.count, 2)
        compare(ArtworkFixtures.steamRequestCount(), 1)
    }

    // Offline, a game without local art keeps its fallback: the view's work ends after the local lookup, and
    // nothing is asked of the network.
    function test_forcedOfflineEndsAfterTheLocalLookup_data() {
        return test_customCoverInEveryView_data()
    }
    function test_forcedOfflineEndsAfterTheLocalLookup(data) {
        verify(ArtworkFixtures.serveSteamHeaders([9700], "#20a040", 0))
        ArtworkFixtures.setForcedOffline(true)
        const view = createTemporaryObject(data.component, testCase.stage, { appID: 9700 })
        const picture = findChild(view, "picture")
        const spy = createTemporaryObject(spyComponent, testCase, { target: picture, signalName: "fetchingChanged" })
        // Started after the local lookup found nothing, and ended.
        tryCompare(spy, "count", 2)
        compare(picture.fetching, false)
        compare(picture.ready, false)
        verify(findChild(view, "fallback").visible)
        compare(ArtworkFixtures.steamRequestCount(), 0)
    }

    // A long title in the cover's fallback wraps to two centred lines at most.
    function test_aLongCoverTitleWrapsToTwoCentredLines() {
        const view = createTemporaryObject(coverComponent, testCase.stage, {
            appID: 9800, title: "Harbour Lights: The Long Voyage Home of the Lamplighters and Their Seven Ships"
        })
        const title = findChild(view, "coverTitle")
        compare(title.lineCount, 2)
        verify(title.truncated)
        compare(title.horizontalAlignment, Text.AlignHCenter)
        compare(title.width, view.width - 24)
        const brief = createTemporaryObject(coverComponent, testCase.stage, { appID: 9800, title: "Hx" })
        compare(findChild(brief, "coverTitle").lineCount, 1)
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

    // While screenshots are rendered the pictures load in the background as they do in a user's window, which a
    // shot waits for, and a game without local art downloads nothing.
    function test_screenshotModeLoadsAsLiveAndDownloadsNothing() {
        installCover(9300, 50, 30)
        verify(ArtworkFixtures.serveSteamHeaders([9301], "#20a040", 0))
        ArtworkFixtures.setForcedOffline(false)
        TolvaneTheme.disableEntranceAnimations = true
        for (const component of [iconComponent, heroComponent, coverComponent]) {
            const view = createTemporaryObject(component, testCase.stage, { appID: 9300 })
            const picture = findChild(view, "picture")
            verify(picture.loading)
            verify(!picture.ready)
            tryVerify(() => picture.ready && !picture.loading)
            verify(!findChild(view, "fallback").visible)
            const bare = createTemporaryObject(component, testCase.stage, { appID: 9301 })
            const nothing = findChild(bare, "picture")
            tryVerify(() => !nothing.loading)
            verify(!nothing.ready)
            compare(nothing.fetching, false)
        }
        wait(50)
        compare(ArtworkFixtures.steamRequestCount(), 0)
    }
}
