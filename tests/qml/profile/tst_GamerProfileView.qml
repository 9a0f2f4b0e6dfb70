import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Profile
import "../fakes"
import "ProfileRows.js" as ProfileRows

TestCase {
    id: testCase
    name: "GamerProfileView"
    width: 760
    height: 640
    when: windowShown
    visible: true

    Component {
        id: modelComponent
        FakeGamerProfile {}
    }
    Component {
        id: viewComponent
        GamerProfileView { width: 760; height: 640 }
    }
    Component {
        id: closeSpy
        SignalSpy { signalName: "closeRequested" }
    }

    property var made: []
    function cleanup() {
        for (const objects of made) objects.view.destroy()
        wait(0)
        for (const objects of made) objects.model.destroy()
        made = []
    }

    function makeView(properties) {
        const model = modelComponent.createObject(testCase, properties || {})
        const view = viewComponent.createObject(testCase, { model: model })
        made = made.concat([{ view: view, model: model }])
        waitForRendering(view)
        return view
    }

    function filled() {
        return { tiles: ProfileRows.tiles(), localGames: ProfileRows.localGames(), steamGames: ProfileRows.steamGames(),
                 steamSummary: "2 active · 3 tracked" }
    }

    function shown(root, name) {
        const item = findChild(root, name)
        return item !== null && item.visible
    }

    function texts(item, found) {
        found = found || []
        if (item.text !== undefined && typeof item.text === "string" && item.visible) found.push(item.text)
        const children = item.children
        if (children) {
            for (let i = 0; i < children.length; ++i) texts(children[i], found)
        }
        return found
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

    function test_theSheetIs760By640() {
        const view = makeView({})
        compare(view.implicitWidth, 760)
        compare(view.implicitHeight, 640)
    }

    // The verify button: one press starts one backup and rescan; it stays busy until a rescan finished and while
    // the vault sync runs.
    function test_verifyRunsOnceUntilTheRescanFinishes() {
        const view = makeView({})
        const button = findChild(view, "verifyButton")
        compare(button.text, "Verify & Backup")
        verify(button.enabled)
        mouseClick(button)
        mouseClick(button)
        compare(view.model.verifies, 1)
        compare(button.text, "Verifying…")
        verify(!button.enabled)
        view.verify()
        compare(view.model.verifies, 1)

        view.model.isSyncingVault = true
        view.model.rescanFinished()
        compare(view.isVerifying, false)
        verify(!button.enabled)
        compare(button.text, "Verifying…")
        view.model.isSyncingVault = false
        verify(button.enabled)
        compare(button.text, "Verify & Backup")
    }

    // A sheet opened while a sync of an earlier one still runs starts not verifying and waits for the sync only.
    function test_aNewSheetWaitsOnlyForTheSync() {
        const view = makeView({ isSyncingVault: true })
        compare(view.isVerifying, false)
        verify(!findChild(view, "verifyButton").enabled)
        view.model.isSyncingVault = false
        verify(findChild(view, "verifyButton").enabled)
    }

    function test_hidingTheLevel() {
        const view = makeView({})
        verify(shown(view, "levelProgress"))
        verify(shown(view, "emblemNumber"))
        verify(!shown(view, "emblemPerson"))
        const toggle = findChild(view, "hideLevelSwitch")
        mouseClick(toggle)
        compare(view.model.levelHidden, true)
        // The model hides the number when the level is hidden.
        view.model.emblemNumber = ""
        verify(!shown(view, "levelProgress"))
        verify(!shown(view, "emblemNumber"))
        verify(shown(view, "emblemPerson"))
    }

    function test_openVaultAndClose() {
        const view = makeView({})
        mouseClick(findChild(view, "openVaultButton"))
        compare(view.model.vaultOpens, 1)
        const spy = createTemporaryObject(closeSpy, testCase, { target: view })
        mouseClick(findChild(view, "closeButton"))
        compare(spy.count, 1)
    }

    // The folder chooser speaks in the vault's words and opens at the vault; it takes the folder picked in its
    // list, or the folder on show when none is, so an empty folder can be chosen from inside; and it makes new
    // folders and shows them, ready to be chosen.
    function test_changeFolderChoosesThroughTheModel() {
        const view = makeView({})
        verify(shown(view, "changeFolderButton"))
        const dialog = findChild(view, "vaultFolderDialog")
        compare(dialog.title, "Choose Tolvane Saves & Achievements Vault Folder")
        compare(dialog.acceptLabel, "Use This Vault Folder")
        mouseClick(findChild(view, "changeFolderButton"))
        tryVerify(() => dialog.opened)
        compare(String(dialog.folder), "file:///home/player/.local/share/Tolvane/Vault")
        compare(findChild(dialog.contentItem, "chooserTitle").text, "Choose Tolvane Saves & Achievements Vault Folder")
        const message = findChild(dialog.contentItem, "chooserMessage")
        verify(message.visible)
        compare(message.text, "Tolvane will back up your non-Steam / CD / ISO saves and sealed achievement ledger here.")

        dialog.selectedFolder = "file:///media/backup/Vault"
        mouseClick(findChild(dialog.contentItem, "chooserAccept"))
        compare(view.model.chosenFolders, ["file:///media/backup/Vault"])
        verify(!dialog.visible)

        // Nothing picked: the folder on show, even an empty one.
        dialog.openAtVault()
        tryVerify(() => dialog.opened)
        dialog.show("file:///media/empty")
        const accept = findChild(dialog.contentItem, "chooserAccept")
        verify(accept.enabled)
        mouseClick(accept)
        compare(view.model.chosenFolders, ["file:///media/backup/Vault", "file:///media/empty"])

        // A new folder is made where the chooser stands and shown, then chosen.
        dialog.openAtVault()
        tryVerify(() => dialog.opened)
        verify(!findChild(dialog.contentItem, "newFolderRow").visible)
        mouseClick(findChild(dialog.contentItem, "newFolderButton"))
        verify(findChild(dialog.contentItem, "newFolderRow").visible)
        const name = findChild(dialog.contentItem, "newFolderName")
        tryVerify(() => name.activeFocus)
        keyClick(Qt.Key_V)
        keyClick(Qt.Key_2)
        mouseClick(findChild(dialog.contentItem, "createFolderButton"))
        compare(view.model.madeFolders, ["file:///home/player/.local/share/Tolvane/Vault/v2"])
        compare(String(dialog.folder), "file:///home/player/.local/share/Tolvane/Vault/v2")
        mouseClick(findChild(dialog.contentItem, "chooserAccept"))
        compare(view.model.chosenFolders[2], "file:///home/player/.local/share/Tolvane/Vault/v2")
    }

    // The way up is open where the chooser opens, before its list has read the folder, and shut at the root.
    function test_chooserGoesUpFromTheVault() {
        const view = makeView({})
        const dialog = findChild(view, "vaultFolderDialog")
        mouseClick(findChild(view, "changeFolderButton"))
        tryVerify(() => dialog.opened)
        const up = findChild(dialog.contentItem, "chooserUp")
        verify(up.enabled)
        mouseClick(up)
        compare(String(dialog.folder), "file:///home/player/.local/share/Tolvane")
        for (const step of ["file:///home/player/.local/share", "file:///home/player/.local", "file:///home/player",
                            "file:///home", "file:///"]) {
            mouseClick(up)
            compare(String(dialog.folder), step)
        }
        verify(!up.enabled)
        dialog.close()
    }

    // The game cards show only with rows; the rows carry the model's texts.
    function test_cardsFollowTheirRows() {
        const empty = makeView({})
        verify(shown(empty, "vaultCard"))
        verify(!shown(empty, "localGamesCard"))
        verify(!shown(empty, "steamGamesCard"))

        const view = makeView(filled())
        verify(shown(view, "localGamesCard"))
        verify(shown(view, "steamGamesCard"))
        const all = texts(view)
        for (const expected of ["Lantern Run", "5/8", "63%", "Binary verified · Vault backup (1 file) · +65 pts",
                                "Hades II", "+0 pts · Needs Steam sync", "2 active · 3 tracked", "1270 pts",
                                "2 local titles · +15 console/web", "Saves & Integrity Vault", "· 12 sealed",
                                "/home/player/.local/share/Tolvane/Vault", "640 Verified Points",
                                "19 / 51 achievements", "42.5 hrs played", "Level 7", "Keyring Sealed"]) {
            verify(all.indexOf(expected) >= 0, expected + " is not shown")
        }
    }

    function test_rejectedEventsTurnTheShieldOrange() {
        const view = makeView({ integrityWarning: true })
        const shield = findChild(view, "vaultShield")
        compare(shield.symbol, "exclamationmark.shield.fill")
        compare(shield.color, TolvaneTheme.orange)
        view.model.integrityWarning = false
        compare(shield.symbol, "lock.shield.fill")
        compare(shield.color, TolvaneTheme.green)
    }

    function test_everySymbolIsMapped() {
        for (const properties of [filled(), { levelHidden: true, emblemNumber: "", integrityWarning: true,
                                              levelBadge: { text: "Level Hidden", symbol: "eye.slash", tint: "secondary" },
                                              integrityBadge: { text: "3 Rejected", symbol: "exclamationmark.triangle.fill",
                                                                tint: "orange" } }]) {
            const view = makeView(properties)
            for (const icon of findAll(view, item => item.symbol !== undefined && item.font !== undefined
                                                     && item.font.family === "Material Icons" && item.symbol !== "")) {
                verify(icon.text !== "", "symbol " + icon.symbol + " is not mapped")
            }
        }
    }
}
