import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Library
import Tolvane.ArtworkFixtures
import "../fakes"

// The imported game detail sheet over fakes: its banner's choice of picture, the action row by kind, the pills,
// the extracted information, and how the library page opens and closes it.
TestCase {
    id: testCase
    name: "LocalGameDetailSheet"
    width: 1180
    height: 740
    when: windowShown
    visible: true

    Component {
        id: actionsComponent
        FakeLibraryModel {
            steamLibrary: FakeSteamLibrary {}
            customArtwork: FakeCustomArtwork {}
        }
    }
    Component {
        id: libraryComponent
        FakeSteamLibrary {}
    }
    Component {
        id: detailComponent
        FakeLocalGameDetail {}
    }
    Component {
        id: sheetComponent
        LocalGameDetailSheet {}
    }
    Component {
        id: modelComponent
        FakeLibraryModel {}
    }
    Component {
        id: pageComponent
        LibraryWorkspaceView { width: 1180; height: 740 }
    }

    property var made: []
    function cleanup() {
        for (const item of made) item.destroy()
        made = []
    }
    function keep(item) {
        made = [item].concat(made)
        return item
    }

    readonly property string gameID: "6F9619FF-8B86-D011-B42D-00C04FC964FF"
    function facts(changes) {
        return Object.assign({ revision: 1, id: gameID, title: "Mini Kart", kind: "windowsGame",
                               artKey: "local:/games/kart/kart.exe", targetPath: "/games/Kart/kart.exe",
                               workingDirectory: "", fallbackSymbol: "gamecontroller.fill", hasMetadata: false,
                               heroPath: "", iconPath: "", logoPath: "", posterPath: "", tagLine: "",
                               pills: [{ label: "Single-Player", symbol: "person.fill", tint: "secondary" },
                                       { label: "Keyboard & Mouse", symbol: "keyboard", tint: "secondary" }],
                               actions: [{ action: "play", title: "Play", symbol: "play.fill" },
                                         { action: "syncToSteam", title: "Sync to Steam",
                                           symbol: "arrow.triangle.2.circlepath.circle" },
                                         { action: "rebuild", title: "Rebuild Art & Info", symbol: "sparkles" }],
                               infoRows: [] }, changes)
    }
    function withKit(changes) {
        return facts(Object.assign({ hasMetadata: true, tagLine: "Acme \u00B7 2004 \u00B7 DirectX 9",
                                     actions: facts({}).actions.concat([{ action: "assetsFolder",
                                                                          title: "Assets Folder", symbol: "folder" }]),
                                     infoRows: [{ label: "Product Name", value: "Mini Kart" },
                                                { label: "Executable", value: "kart.exe" }] }, changes))
    }

    function openSheet(sheetFacts) {
        const actions = keep(actionsComponent.createObject(testCase))
        const detail = keep(detailComponent.createObject(testCase, { gameID: gameID, facts: sheetFacts }))
        const sheet = keep(sheetComponent.createObject(testCase, { actions: actions, detail: detail }))
        waitForRendering(sheet)
        return sheet
    }
    function shown(root, name) {
        const item = findChild(root, name)
        return item !== null && item.visible
    }
    function test_theSheetIs720By560() {
        const sheet = openSheet(facts({}))
        compare(sheet.width, 720)
        compare(sheet.height, 560)
    }

    function test_pillsInTheirOrder() {
        const sheet = openSheet(facts({ pills: [{ label: "Single-Player", symbol: "person.fill", tint: "secondary" },
                                                { label: "Split-Screen / Local", symbol: "rectangle.split.2x1.fill",
                                                  tint: "cyan" },
                                                { label: "Controller Ready", symbol: "gamecontroller.fill",
                                                  tint: "indigo" },
                                                { label: "DirectX 9", symbol: "sparkles.tv.fill", tint: "purple" }] }))
        const flow = findChild(sheet, "localPills")
        const pills = []
        for (let index = 0; index < flow.children.length; ++index) {
            if (flow.children[index].objectName.startsWith("pill.")) pills.push(flow.children[index])
        }
        compare(pills.map(pill => pill.label), ["Single-Player", "Split-Screen / Local", "Controller Ready", "DirectX 9"])
        compare(findChild(flow, "pill.DirectX 9").tint, TolvaneTheme.purple)
        verify(pills[1].x > pills[0].x, "the pills flow from left to right")
    }

    // The row follows the model's actions: the play title by kind, Sync only for Windows kinds, the folder only
    // with a kit.
    function test_actionsByKind() {
        const installer = openSheet(facts({ kind: "windowsInstaller",
                                            actions: [{ action: "play", title: "Run Installer", symbol: "play.fill" },
                                                      { action: "syncToSteam", title: "Sync to Steam",
                                                        symbol: "arrow.triangle.2.circlepath.circle" },
                                                      { action: "rebuild", title: "Rebuild Art & Info",
                                                        symbol: "sparkles" }] }))
        compare(findChild(installer, "localPlay").contentItem.text, "Run Installer")
        verify(shown(installer, "localSyncToSteam"))
        verify(shown(installer, "localRebuild"))
        verify(!shown(installer, "localAssetsFolder"))

        const console = openSheet(withKit({ kind: "consoleGame",
                                            actions: [{ action: "play", title: "Play", symbol: "play.fill" },
                                                      { action: "rebuild", title: "Rebuild Art & Info",
                                                        symbol: "sparkles" },
                                                      { action: "assetsFolder", title: "Assets Folder",
                                                        symbol: "folder" }] }))
        compare(findChild(console, "localPlay").contentItem.text, "Play")
        verify(!shown(console, "localSyncToSteam"))
        verify(shown(console, "localAssetsFolder"))
    }

    // Play starts the game and closes; the other actions go to the page's model or the sheet's and leave the sheet open.
    function test_actionsCallTheStore() {
        const sheet = openSheet(withKit({}))
        let closes = 0
        sheet.closeRequested.connect(() => closes += 1)
        mouseClick(findChild(sheet, "localSyncToSteam"))
        mouseClick(findChild(sheet, "localRebuild"))
        mouseClick(findChild(sheet, "localAssetsFolder"))
        compare(sheet.actions.steamSyncs, [gameID])
        compare(sheet.actions.kitRebuilds, [gameID])
        compare(sheet.detail.assetsFolderOpenings, 1)
        compare(closes, 0)
        mouseClick(findChild(sheet, "localPlay"))
        compare(sheet.actions.importedLaunches, [gameID])
        compare(closes, 1)
        compare(findChild(sheet, "closeButton").helpText, "Close Game Details")
        mouseClick(findChild(sheet, "closeButton"))
        compare(closes, 2)
    }

    // Without a kit: the title stands in for the logo, no tag line or icon, the hint instead of rows, no box art.
    function test_withoutAKitTheCardHoldsOnlyTheHint() {
        const sheet = openSheet(facts({}))
        verify(shown(sheet, "bannerTitle"))
        compare(findChild(sheet, "bannerTitle").text, "Mini Kart")
        verify(!shown(sheet, "bannerLogo"))
        verify(!shown(sheet, "bannerIcon"))
        verify(!shown(sheet, "bannerTagLine"))
        verify(shown(sheet, "extractHint"))
        verify(!shown(sheet, "extractedRows"))
        verify(!shown(sheet, "boxArt"))
    }

    function test_withAKitTheRowsTagLineAndBoxArtShow() {
        const poster = ArtworkFixtures.writePicture("kit/poster.png", 60, 90, "#c03030")
        const sheet = openSheet(withKit({ posterPath: poster }))
        verify(shown(sheet, "bannerTagLine"))
        compare(findChild(sheet, "bannerTagLine").text, "Acme \u00B7 2004 \u00B7 DirectX 9")
        verify(!shown(sheet, "extractHint"))
        verify(shown(sheet, "fact.Product Name"))
        verify(shown(sheet, "fact.Executable"))
        verify(!shown(sheet, "fact.Size"), "a row the model left out is not drawn")
        verify(shown(sheet, "boxArt"))
        tryVerify(() => findChild(sheet, "boxArtPicture").ready)
        fuzzyCompare(findChild(sheet, "boxArtPicture").width, 150, 0.01)
        fuzzyCompare(findChild(sheet, "boxArtPicture").height, 225, 0.01)
    }

    // The user's own picture first, then the kit's hero, then the game's cover; removing the own picture shows the
    // hero again without reopening the sheet.
    function test_bannerFallsFromCustomToHeroToCover() {
        const hero = ArtworkFixtures.writePicture("kit/hero.png", 192, 62, "#3070c0")
        const sheet = openSheet(withKit({ heroPath: hero }))
        verify(shown(sheet, "bannerHero"))
        verify(!shown(sheet, "bannerCustom"))
        verify(!shown(sheet, "bannerCover"))
        tryVerify(() => findChild(sheet, "bannerHero").ready)

        sheet.actions.customArtwork.installImageFile("/pictures/own.png", sheet.artKey, "", "")
        verify(shown(sheet, "bannerCustom"))
        verify(!shown(sheet, "bannerHero"))
        sheet.actions.customArtwork.removeCustomImage(sheet.artKey, "")
        verify(shown(sheet, "bannerHero"))

        sheet.detail.facts = withKit({ heroPath: "" })
        verify(!shown(sheet, "bannerHero"))
        verify(shown(sheet, "bannerCover"))
        compare(findChild(sheet, "bannerCover").fallbackSymbol, "gamecontroller.fill")
    }

    function test_aDropOnTheBannerGoesToTheCustomArtwork() {
        const sheet = openSheet(facts({}))
        const drop = findChild(sheet, "bannerDrop")
        compare(drop.artKey, "local:/games/kart/kart.exe")
        compare(drop.localTargetPath, "/games/Kart/kart.exe")
        verify(drop.take([Qt.resolvedUrl("file:///pictures/cover.png")], new ArrayBuffer(0)))
        compare(sheet.actions.customArtwork.drops[0][3], "local:/games/kart/kart.exe")
    }

    // The library page presents the sheet while its model inspects a game, and a click beside it closes it.
    function test_theLibraryPagePresentsAndClosesTheSheet() {
        const library = keep(libraryComponent.createObject(testCase))
        const model = keep(modelComponent.createObject(testCase, { steamLibrary: library, filter: "Custom", mainPane: "custom" }))
        const page = keep(pageComponent.createObject(testCase, { model: model }))
        waitForRendering(page)
        verify(!shown(page, "localDetailOverlay"))
        model.localDetail.facts = facts({})
        model.localDetail.gameID = gameID
        verify(shown(page, "localDetailOverlay"))
        tryVerify(() => findChild(page, "localDetailSheet") !== null)
        mouseClick(findChild(page, "localDetailOverlay"), 10, 10)
        compare(model.localDetail.gameID, "")
        verify(!shown(page, "localDetailOverlay"))
    }

    function progress(changes) {
        return Object.assign({ countText: "1/8", percentText: "13%", percentTint: "accent", fraction: 0.125,
                               barTint: "accent", vaultBackupPath: "", vaultText: "No save files backed up yet.",
                               achievements: [{ id: "first", title: "First Session", symbol: "play.circle.fill",
                                                xpText: "+10", unlocked: true, evidenceNote: "12 min verified" },
                                              { id: "saved", title: "Career Save Progressed", symbol: "lock.fill",
                                                xpText: "+15", unlocked: false, evidenceNote: "Save in-game" }] },
                             changes)
    }

    // Without a gamer profile there is no card; with one it shows the model's texts in their tints, the bar, the
    // tiles in two columns, and the vault row's buttons by whether a backup exists.
    function test_progressCard() {
        verify(!shown(openSheet(facts({ progress: null })), "progressCard"))

        const sheet = openSheet(facts({ progress: progress({}) }))
        verify(shown(sheet, "progressCard"))
        compare(findChild(sheet, "progressCount").text, "1/8")
        compare(findChild(sheet, "progressPercent").text, "13%")
        compare(findChild(sheet, "progressPercent").color, TolvaneTheme.accent)
        compare(findChild(sheet, "progressBar").fraction, 0.125)
        verify(!shown(sheet, "openSaveVault"))
        verify(shown(sheet, "backupSaves"))
        compare(findChild(sheet, "vaultSymbol").symbol, "externaldrive")
        const first = findChild(sheet, "achievement.first")
        const second = findChild(sheet, "achievement.saved")
        compare(first.y, second.y, "two tiles side by side")
        verify(second.x > first.x)
        verify(Qt.colorEqual(findChild(first, "reward").color, TolvaneTheme.green), "an unlocked reward in green")
        verify(!Qt.colorEqual(findChild(second, "reward").color, TolvaneTheme.green), "a locked one dimmed")
        mouseClick(findChild(sheet, "backupSaves"))
        compare(sheet.actions.vaultBackups, 1)

        sheet.detail.facts = facts({ progress: progress({ percentText: "50%", percentTint: "green", barTint: "green",
                                                          vaultBackupPath: "/vault/Saves/Harbor/Latest",
                                                          vaultText: "Vault backup active: 2 files (10 bytes)" }) })
        compare(findChild(sheet, "progressPercent").color, TolvaneTheme.green)
        compare(findChild(sheet, "vaultSymbol").symbol, "externaldrive.badge.checkmark")
        compare(findChild(sheet, "vaultText").text, "Vault backup active: 2 files (10 bytes)")
        verify(shown(sheet, "openSaveVault"))
        mouseClick(findChild(sheet, "openSaveVault"))
        compare(sheet.detail.vaultOpenings, 1)
    }
}
