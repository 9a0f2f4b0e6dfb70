import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Remote
import "../fakes"

TestCase {
    id: testCase
    name: "RemoteStreamingPage"
    width: 1180
    height: 1400
    when: windowShown
    visible: true

    Component { id: libraryComponent; FakeSteamLibrary {} }
    Component { id: bridgeComponent; FakeMobileBridge {} }
    Component { id: streamingComponent; FakeStreamingModel {} }
    Component { id: modelComponent; FakeRemoteStreamingModel {} }
    Component {
        id: pageComponent
        RemoteStreamingView { width: 1180; height: 1400; reduceMotion: true }
    }

    property var made: []
    property var opened: []

    function cleanup() {
        for (const objects of made) objects.page.destroy()
        wait(0)
        for (const objects of made) objects.model.destroy()
        made = []
        opened = []
    }

    function makePage(bridgeProperties, streamingProperties, modelProperties, libraryProperties) {
        const model = modelComponent.createObject(testCase, Object.assign({
            library: libraryComponent.createObject(testCase, libraryProperties || {}),
            bridge: bridgeComponent.createObject(testCase, bridgeProperties || {}),
            streaming: streamingComponent.createObject(testCase, streamingProperties || {})
        }, modelProperties || {}))
        const page = pageComponent.createObject(testCase, { model: model })
        verify(page !== null)
        findChild(page, "streamingCard").openExternally = address => { opened = opened.concat([String(address)]) }
        made = made.concat([{ page: page, model: model }])
        return page
    }

    // Where an item lies on the page.
    function placeOf(page, name) {
        const item = findChild(page, name)
        const at = item.mapToItem(page, 0, 0)
        return { x: at.x, y: at.y, width: item.width, height: item.height }
    }

    function badgeTitle(page, name) { return findChild(findChild(page, name), "badgeTitle").text }

    // Sharing off: the badge reads "Off", the placeholder code is secondary, both code buttons are disabled.
    function test_pairingCardOff() {
        const page = makePage()
        compare(page.model.streaming.refreshes, 1)
        compare(badgeTitle(page, "bridgeBadge"), "Off")
        const code = findChild(page, "pairingCode")
        compare(code.text, "——— ———")
        compare(String(code.color), String(TolvaneTheme.secondary))
        verify(!findChild(page, "copyCode").enabled)
        verify(!findChild(page, "newCode").enabled)
        verify(!findChild(page, "errorRow").visible)
        verify(!findChild(page, "lockRow").visible)
        compare(findChild(page, "lanAddress").address, "127.0.0.1:8765")

        const sharing = findChild(page, "sharingSwitch")
        verify(!sharing.checked)
        mouseClick(sharing)
        compare(page.model.sharingChanges, [true])
        // The switch shows the setting, which only the application model changes.
        verify(!sharing.checked)
    }

    // Listening with a code, locked after wrong codes, and a listener error.
    function test_pairingCardListeningAndLocked() {
        const page = makePage({ isRunning: true, pairingToken: "482913", isLocked: true, failedAttempts: 5,
                                lastError: "Address already in use" },
                              {}, { formattedPairingCode: "482 913", failedAttemptsText: "Failed attempts: 5 / 5",
                                    serviceLine: "_tolvane._tcp · studio-box" })
        compare(badgeTitle(page, "bridgeBadge"), "Listening")
        const code = findChild(page, "pairingCode")
        compare(code.text, "482 913")
        compare(code.color, TolvaneTheme.primary)
        verify(findChild(page, "errorRow").visible)
        compare(findChild(page, "errorText").text, "Address already in use")

        const copy = findChild(page, "copyCode")
        verify(copy.enabled)
        compare(copy.text, "Copy")
        mouseClick(copy)
        compare(page.model.copies, [{ text: "482913", tag: "code" }])
        compare(copy.text, "Copied")
        // Reduce motion: the confirmation shows at once.
        compare(findChild(copy, "copiedLabel").opacity, 1)

        verify(findChild(page, "lockRow").visible)
        mouseClick(findChild(page, "unlockAndRegenerate"))
        mouseClick(findChild(page, "newCode"))
        compare(page.model.regenerations, 2)
        page.model.bridge.isLocked = false
        verify(!findChild(page, "lockRow").visible)

        const advanced = findChild(page, "advanced")
        verify(!findChild(advanced, "disclosureBody").visible)
        mouseClick(findChild(advanced, "disclosureHeader"))
        verify(findChild(advanced, "disclosureBody").visible)
        compare(findChild(page, "serviceLine").text, "_tolvane._tcp · studio-box")
        const failures = findChild(page, "failedAttempts")
        compare(failures.text, "Failed attempts: 5 / 5")
        compare(failures.color, TolvaneTheme.orange)
        page.model.bridge.failedAttempts = 0
        compare(String(failures.color), String(TolvaneTheme.secondary))
    }

    // The lock row's texts and its button stay inside the card at every page width, the 1180-point window's page
    // (the rail takes 64 points) among them: the texts wrap instead of pushing the button out.
    function test_lockRowKeepsItsButtonInsideTheCard_data() {
        return [{ tag: "1180-point window", width: 1116 }, { tag: "page of 1180", width: 1180 },
                { tag: "stacked", width: 860 }]
    }

    function test_lockRowKeepsItsButtonInsideTheCard(data) {
        const page = makePage({ isRunning: true, pairingToken: "482913", isLocked: true, failedAttempts: 5 })
        page.width = data.width
        const row = findChild(page, "lockRow")
        const button = findChild(page, "unlockAndRegenerate")
        tryVerify(() => row.visible && row.width > 0)
        waitForRendering(page)
        const card = placeOf(page, "pairingCard")
        const rowAt = row.mapToItem(page, 0, 0)
        const buttonAt = button.mapToItem(page, 0, 0)
        verify(rowAt.x + row.width <= card.x + card.width, "the row ends inside the card")
        verify(buttonAt.x + button.width <= rowAt.x + row.width - 10,
               "button ends at " + (buttonAt.x + button.width) + ", row at " + (rowAt.x + row.width))
        verify(buttonAt.y >= rowAt.y && buttonAt.y + button.height <= rowAt.y + row.height)
        for (const name of ["lockTitle", "lockHint"]) {
            const text = findChild(page, name)
            const at = text.mapToItem(page, 0, 0)
            verify(at.x + text.width <= buttonAt.x, name + " runs into the button")
            verify(at.y + text.height <= rowAt.y + row.height, name + " leaves the row")
        }
    }

    // Two 420-point columns fit in a wide page: the cards stand side by side, each half the width; a narrower
    // page stacks them at its full width, and widening it again puts them back side by side.
    function test_cardsStandSideBySideWhileTwoColumnsFit() {
        const page = makePage()
        for (const width of [1180, 700, 1180, 900, 860]) {
            page.width = width
            const wide = width - 32 >= 2 * 420 + 14
            // The grid arranges its cards at the next polish.
            tryVerify(() => wide === (placeOf(page, "streamingCard").x > placeOf(page, "pairingCard").x), 1000,
                      "arranged at " + width)
            const pairing = placeOf(page, "pairingCard")
            const streaming = placeOf(page, "streamingCard")
            compare(pairing.x, 16, "at " + width)
            if (wide) {
                compare(streaming.y, pairing.y, "at " + width)
                compare(pairing.width, (width - 32 - 14) / 2, "at " + width)
                compare(streaming.x, pairing.x + pairing.width + 14, "at " + width)
            } else {
                compare(streaming.x, pairing.x, "at " + width)
                compare(pairing.width, width - 32, "at " + width)
                compare(streaming.y, pairing.y + pairing.height + 14, "at " + width)
            }
        }
    }

    // Without reduce motion the copy controls ease into their confirmation and back instead of switching.
    function test_copyConfirmationEasesInAndOut() {
        const page = makePage({ isRunning: true, pairingToken: "482913" }, { tailscaleAddress: "100.101.102.103" },
                              { formattedPairingCode: "482 913" })
        page.reduceMotion = false
        const copied = findChild(findChild(page, "copyCode"), "copiedLabel")
        compare(copied.opacity, 0)
        mouseClick(findChild(page, "copyCode"))
        verify(copied.opacity < 1, "the label switched at once")
        tryCompare(copied, "opacity", 1)
        page.model.copiedTag = ""
        verify(copied.opacity > 0, "the label switched back at once")
        tryCompare(copied, "opacity", 0)

        const check = findChild(findChild(page, "tailscaleAddress"), "checkSymbol")
        mouseClick(findChild(page, "tailscaleAddress"))
        verify(check.opacity < 1, "the check showed at once")
        tryCompare(check, "opacity", 1)
    }

    // The host is missing: its badge, no start button, both addresses unavailable; the page and refresh stay.
    function test_streamingCardHostMissing() {
        const page = makePage()
        compare(badgeTitle(page, "streamingBadge"), "Sunshine Not Installed")
        verify(!findChild(page, "startHost").visible)
        verify(!findChild(page, "streamingMessage").visible)
        for (const name of ["wifiAddress", "tailscaleAddress"]) {
            const chip = findChild(page, name)
            verify(!chip.enabled, name)
            compare(findChild(chip, "addressText").text, "Unavailable")
            verify(!findChild(chip, "copyMark").visible, name)
        }
        mouseClick(findChild(page, "refreshStreaming"))
        compare(page.model.streaming.refreshes, 2)
        mouseClick(findChild(page, "openControlPage"))
        compare(opened, ["https://localhost:47990"])
    }

    // Stopped: the start button; while starting, its spinner shows and it cannot be pressed again.
    function test_streamingCardHostStopped() {
        const page = makePage({}, { hostInstalled: true, readiness: "hostStopped" }, {
            readinessBadge: { label: "Sunshine Stopped", symbol: "stop.circle", tint: "orange" }
        })
        const badge = findChild(page, "streamingBadge")
        compare(findChild(badge, "badgeTitle").text, "Sunshine Stopped")
        compare(badge.tint, TolvaneTheme.orange)
        const start = findChild(page, "startHost")
        verify(start.visible)
        verify(start.enabled)
        verify(!findChild(page, "startSpinner").visible)
        mouseClick(start)
        compare(page.model.streaming.hostStarts, 1)
        page.model.streaming.starting = true
        page.model.streaming.message = "Starting Sunshine…"
        verify(!start.enabled)
        verify(findChild(page, "startSpinner").visible)
        verify(findChild(page, "streamingMessage").visible)
        compare(findChild(page, "streamingMessage").text, "Starting Sunshine…")
    }

    // Ready with only a Tailscale address: that chip copies, the Wi-Fi chip cannot.
    function test_streamingCardReadyOverTailscale() {
        const page = makePage({}, { controlPageListening: true, readiness: "ready",
                                    tailscaleAddress: "100.101.102.103" }, {
            readinessBadge: { label: "Ready to Stream", symbol: "checkmark.circle.fill", tint: "green" }
        })
        compare(findChild(page, "streamingBadge").tint, TolvaneTheme.green)
        verify(!findChild(page, "startHost").visible)
        verify(!findChild(page, "wifiAddress").enabled)
        const tailscale = findChild(page, "tailscaleAddress")
        verify(tailscale.enabled)
        mouseClick(tailscale)
        compare(page.model.copies, [{ text: "100.101.102.103", tag: "tailscale" }])
        compare(findChild(tailscale, "copyMark").color, TolvaneTheme.green)
        compare(findChild(tailscale, "checkSymbol").opacity, 1)
    }

    function test_setupStepsAreNumberedWhenOpened() {
        const page = makePage()
        const steps = findChild(page, "setupSteps")
        verify(!findChild(steps, "disclosureBody").visible)
        mouseClick(findChild(steps, "disclosureHeader"))
        const texts = []
        const body = findChild(steps, "disclosureBody")
        for (let i = 0; i < body.children.length; ++i) {
            const text = findChild(body.children[i], "stepText")
            if (text) texts.push(text.text)
        }
        compare(texts, ["First step.", "Second step.", "Third step.", "Fourth step."])
    }

    function test_launchRowFollowsTheSelection() {
        const page = makePage()
        verify(!findChild(page, "launchRow").visible)
        verify(findChild(page, "noGameRow").visible)
        mouseClick(findChild(page, "openLibrary"))
        compare(page.model.libraryOpenings, 1)

        const library = page.model.library
        library.hasSelectedGame = true
        library.selectedGameName = "Portal 2"
        const launch = findChild(page, "launchForStreaming")
        verify(findChild(page, "launchRow").visible)
        compare(launch.text, "Launch Portal 2 for Streaming")
        verify(!launch.enabled)
        library.selectedGamePlayable = true
        verify(launch.enabled)
        mouseClick(launch)
        compare(page.model.streamingLaunches, 1)
    }
}
