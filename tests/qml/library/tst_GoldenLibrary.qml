import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Library
import "../fakes"

// The library page at the window's default size against checked-in screenshots: the store catalogue and the
// standalone pane. (The Steam games beside the inspector column and the detail sheets are drawn over the real
// store by the application tests' LibraryGoldensTest.) On a mismatch the rendering is written as
// <name>.actual.png into the working folder, for review.
TestCase {
    id: testCase
    name: "GoldenLibrary"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    readonly property real channelTolerance: 10 / 255
    readonly property int outlierLimit: 12

    Component {
        id: sceneComponent
        Item {
            id: scene
            property alias page: loader.item
            property QtObject model
            property string viewMode: "grid"
            width: 1180
            height: 740
            StudioCanvasBackground { anchors.fill: parent }
            Loader {
                id: loader
                anchors.fill: parent
                sourceComponent: LibraryWorkspaceView { model: scene.model; viewMode: scene.viewMode }
            }
        }
    }
    Component {
        id: storeComponent
        FakeStore {
            steamLibrary: FakeSteamLibrary { hasSelectedGame: true }
            optimizer: FakeOptimizer {}
            // One game of each verdict; the others have none yet.
            offlineBadges: FakeOfflineBadges {
                shown: ({
                    1174180: { symbol: "wifi.exclamationmark", label: "Needs internet once", tone: "orange",
                               help: "" },
                    570: { symbol: "wifi", label: "Online only", tone: "secondary", help: "" },
                    413150: { symbol: "wifi.slash", label: "Works offline", tone: "green", help: "" },
                    1145350: { symbol: "wifi.slash", label: "Works offline", tone: "green", help: "" }
                })
            }
        }
    }
    Component {
        id: modelComponent
        FakeLibraryModel {}
    }
    Component {
        id: inspectorComponent
        FakeInspector {}
    }
    Component {
        id: detailComponent
        FakeGameDetail {}
    }
    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }
    Component {
        id: goldenComponent
        Image { smooth: false; cache: false }
    }

    // The scene goes before the model and the store it shows.
    property var scenes: []
    property var made: []
    function cleanup() {
        for (const scene of scenes) scene.destroy()
        wait(0)
        for (const object of made) object.destroy()
        scenes = []
        made = []
        TolvaneTheme.darkScheme = true
    }

    function game(appID, name, extra) {
        return Object.assign({ appID: appID, name: name, sourceEngine: "CrossOver", sizeText: "", isTunable: false,
                               isSelected: false, isOverridden: false, statusBadge: "", downloadBadgeText: "",
                               downloadProgress: false, downloadProgressText: "", playtimeText: "",
                               achievementText: "", achievementPercent: 0, detectedExecutable: "",
                               installState: "installed", isRunning: false, isPlayable: true }, extra || {})
    }

    function libraryModel(properties) {
        const store = storeComponent.createObject(testCase, { searchQuery: "" })
        const games = listComponent.createObject(testCase)
        const rows = [
            game(1174180, "Red Dead Redemption 2", { isTunable: true, isSelected: true, sizeText: "121.3 GB",
                                                      playtimeText: "42.5 hrs", achievementText: "38%",
                                                      achievementPercent: 38, isOverridden: true,
                                                      detectedExecutable: "RDR2.exe" }),
            game(1091500, "Cyberpunk 2077", { isTunable: true, statusBadge: "downloading", downloadBadgeText: "13%",
                                              downloadProgress: 0.125, installState: "downloading",
                                              isPlayable: false,
                                              downloadProgressText: "12.5 GB / 100 GB \u00B7 13%" }),
            game(570, "Dota 2", { sizeText: "38.2 GB", statusBadge: "running", isRunning: true, playtimeText: "59 min" }),
            game(1245620, "ELDEN RING", { sizeText: "49.6 GB", achievementText: "62%", achievementPercent: 62 }),
            game(413150, "Stardew Valley", { sourceEngine: "Whisky", sizeText: "612 MB" }),
            game(292030, "The Witcher 3: Wild Hunt", { sizeText: "50.1 GB", installState: "updateRequired" }),
            game(1086940, "Baldur's Gate 3", { sizeText: "122 GB" }),
            game(1145350, "Hades II", { sizeText: "9.8 GB", playtimeText: "1.0 hr" })
        ]
        for (const row of rows) games.append(row)
        const catalogue = listComponent.createObject(testCase)
        catalogue.append({ appID: 1174180, title: "Red Dead Redemption 2", subtitle: "RAGE \u00B7 Vulkan / DX12 \u00B7 16 GB+",
                           recommendedNote: "Needs a first online sign-in.", statusLabel: "Verified Local",
                           statusTint: "green", isTunable: true, primaryAction: "play", primaryTitle: "Play Tuned" })
        catalogue.append({ appID: 1091500, title: "Cyberpunk 2077", subtitle: "REDengine 4 \u00B7 DX12 \u00B7 16 GB+",
                           recommendedNote: "", statusLabel: "Apple Silicon Ready", statusTint: "blue", isTunable: true,
                           primaryAction: "install", primaryTitle: "Install" })
        catalogue.append({ appID: 2246340, title: "Monster Hunter Wilds", subtitle: "RE Engine \u00B7 DX12 \u00B7 24 GB+",
                           recommendedNote: "Heavy RE Engine title.", statusLabel: "24 GB+ Advised",
                           statusTint: "orange", isTunable: true, primaryAction: "install", primaryTitle: "Install" })
        catalogue.append({ appID: 1085660, title: "Destiny 2", subtitle: "Tiger \u00B7 DX11 \u00B7 16 GB+",
                           recommendedNote: "", statusLabel: "Anti-Cheat Blocked", statusTint: "red", isTunable: false,
                           primaryAction: "", primaryTitle: "" })
        const imported = listComponent.createObject(testCase)
        imported.append({ id: "A1", title: "Lantern Run", targetPath: "/home/player/Games/Lantern/Lantern.exe", artKey: "local:/home/player/games/lantern/lantern.exe",
                          workingDirectory: "/home/player/Games/Lantern", formattedBadgeExtension: ".EXE",
                          kindBadge: "Windows", fallbackSymbol: "gamecontroller.fill",
                          tagLine: "Linked in place \u00B7 Lantern.exe", startTitle: "Play", startSymbol: "play.fill",
                          discMounted: false })
        imported.append({ id: "A2", title: "Star Courier Setup", targetPath: "/home/player/Downloads/setup.msi", artKey: "local:/home/player/downloads/setup.msi",
                          workingDirectory: "/home/player/Downloads", formattedBadgeExtension: ".MSI",
                          kindBadge: "Installer", fallbackSymbol: "shippingbox.fill", tagLine: "Windows installer",
                          startTitle: "Run Installer", startSymbol: "arrow.down.circle.fill", discMounted: true })
        const external = listComponent.createObject(testCase)
        external.append({ id: "epic-1", title: "Alan Wake 2", storeName: "Epic Games", installPath: "/games/AlanWake2",
                          artPath: "/games/AlanWake2/AlanWake2.exe", artKey: "local:/games/alanwake2/alanwake2.exe", bottleName: "Epic" })
        const programs = listComponent.createObject(testCase)
        programs.append({ id: "p1", name: "Launcher", folder: "Ubisoft", path: "/bottles/Steam/Ubisoft/Launcher.exe", artKey: "local:/bottles/steam/ubisoft/launcher.exe",
                          engineLabel: "CrossOver", containingFolder: "/bottles/Steam/Ubisoft" })
        const inspector = inspectorComponent.createObject(testCase, inspectorState())
        const detail = detailComponent.createObject(testCase)
        const model = modelComponent.createObject(testCase, Object.assign({
            inspector: inspector, detail: detail,
            store: store, games: games, storeCatalog: catalogue, importedGames: imported,
            externalStoreGames: external, standalonePrograms: programs,
            visibleFilters: ["All", "Installed", "Downloading", "Offline", "Tuned", "Store", "Custom"],
            pills: [{ filter: "All", count: 8 }, { filter: "Installed", count: 7 }, { filter: "Downloading", count: 1 },
                    { filter: "Offline", count: 1 }, { filter: "Tuned", count: 2 }, { filter: "Store", count: 62 },
                    { filter: "Custom", count: 4 }] }, properties))
        made = made.concat([model, inspector, detail, store, games, catalogue,
                            imported, external, programs])
        return model
    }

    // Red Dead Redemption 2 as the inspector shows it: tuned, with one override (the resolution).
    function inspectorState() {
        return {
            game: { appID: 1174180, name: "Red Dead Redemption 2", artKey: "steam:1174180", idText: "App ID 1174180",
                    sizeText: "\u00B7 121.3 GB", playtimeText: "42.5 hrs played", twoWeekText: "3.2 hrs in last 2 weeks" },
            actions: { action: "play", downloadPercentText: "", downloadFraction: null, downloadProgressText: "",
                       optimizeOnPlay: true, menu: [] },
            route: { engineChip: { label: "Wine Engine", tint: "accent" }, backendChip: { label: "D3DMetal", tint: "purple" },
                     reason: "This game needs Direct3D 12, which Apple's toolkit handles best",
                     detectedExecutable: "RDR2.exe", cloudBadge: { label: "Cloud Off \u00B7 Fast Launch", tint: "green" } },
            notes: { shown: true, compatibilityNote: "Measured 59.2 FPS at 1440p FSR 2 Quality.",
                     offlineNote: "Needs a first online sign-in.", divider: true },
            infoCard: { metacritic: { score: "93", tint: "green" },
                        review: { label: "91% Very Positive", tint: "green", symbol: "hand.thumbsup.fill" },
                        playModePills: [{ label: "Single-Player", symbol: "person.fill", tint: "secondary" },
                                        { label: "Online PvP", symbol: "person.3.fill", tint: "blue" }],
                        featurePills: [{ label: "Full Controller Support", symbol: "gamecontroller.fill", tint: "indigo" },
                                       { label: "Achievements", symbol: "trophy.fill", tint: "yellow" }],
                        completion: { countText: "19/51", percentText: "37%", percentTint: "accent", fraction: 0.37,
                                      barTint: "accent" },
                        facts: [{ label: "Developer", value: "Rockstar Games" }, { label: "Genre", value: "Action, Adventure" },
                                { label: "Platforms", value: "Windows" }] },
            overrides: { customized: true, fillScreen: true, launchArguments: "",
                         menus: [menuOf("resolution", "Resolution", ["Baseline", "1920x1080", "2560x1440"], 2),
                                 menuOf("upscaler", "Upscaler", ["Baseline", "FSR 2 Quality"], 0),
                                 menuOf("qualityTier", "Quality Tier", ["Baseline", "Ultra", "High"], 0),
                                 menuOf("refreshRate", "Refresh Rate", ["Baseline", "60 Hz", "120 Hz"], 0)] },
            profileDiff: { shown: true, rows: [
                { key: "Resolution", baselineValue: "1920x1080", effectiveValue: "2560x1440", isModified: true },
                { key: "Upscaling", baselineValue: "FSR 2 Quality", effectiveValue: "FSR 2 Quality", isModified: false },
                { key: "Quality Tier", baselineValue: "High", effectiveValue: "High", isModified: false },
                { key: "Refresh Rate", baselineValue: "60 Hz", effectiveValue: "60 Hz", isModified: false },
                { key: "Virtual CPUs", baselineValue: "8", effectiveValue: "8", isModified: false },
                { key: "Guest Memory", baselineValue: "16 GiB", effectiveValue: "16 GiB", isModified: false }] }
        }
    }

    function menuOf(menu, label, titles, currentIndex) {
        return { menu: menu, label: label, currentIndex: currentIndex,
                 entries: titles.map(title => ({ value: title, title: title.replace("x", "\u00D7") })) }
    }

    function goldenImage(file) {
        const golden = createTemporaryObject(goldenComponent, testCase, { source: Qt.resolvedUrl("../../golden/" + file) })
        tryVerify(function() { return golden.status !== Image.Loading }, 5000)
        if (golden.status !== Image.Ready) return null
        waitForRendering(golden)
        return grabImage(golden)
    }

    function differences(actual, expected) {
        let outliers = 0
        let worst = 0
        if (actual.equals(expected)) return { outliers: outliers, worst: worst }
        for (let y = 0; y < 740; ++y) {
            for (let x = 0; x < 1180; ++x) {
                const a = actual.pixel(x, y)
                const e = expected.pixel(x, y)
                const difference = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
                if (difference > channelTolerance) ++outliers
                worst = Math.max(worst, difference)
            }
        }
        return { outliers: outliers, worst: worst }
    }

    function test_pageMatchesItsScreenshot_data() {
        return [
            { tag: "store", dark: true, viewMode: "grid", filter: "Store", pane: "store", file: "library-store-dark-1180x740.png" },
            { tag: "custom", dark: true, viewMode: "grid", filter: "Custom", pane: "custom", file: "library-custom-dark-1180x740.png" }
        ]
    }

    function test_pageMatchesItsScreenshot(data) {
        TolvaneTheme.darkScheme = data.dark
        const model = libraryModel({ filter: data.filter, mainPane: data.pane })
        const scene = sceneComponent.createObject(testCase, { model: model, viewMode: data.viewMode })
        scenes = [scene]
        // The pointer rests off the rows, so no hover or tooltip shows.
        mouseMove(scene, 1179, 739)
        waitForRendering(scene)
        wait(50)
        waitForRendering(scene)
        const actual = grabImage(scene)
        const expected = goldenImage(data.file)
        if (expected === null) {
            actual.save(data.file.replace(".png", ".actual.png"))
            fail("no screenshot " + data.file + "; the rendering was written beside the test's working folder")
        }
        const found = differences(actual, expected)
        if (found.outliers > outlierLimit) actual.save(data.file.replace(".png", ".actual.png"))
        verify(found.outliers <= outlierLimit,
               found.outliers + " pixels differ by more than the tolerance (worst " + Math.round(found.worst * 255) + "/255)")
    }
}
