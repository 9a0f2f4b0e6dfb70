import QtQuick
import QtTest
import QtQuick.Controls
import Tolvane.Design
import Tolvane.Remote
import "../fakes"

TestCase {
    id: testCase
    name: "OfflineBadge"
    width: 300
    height: 80
    when: windowShown
    visible: true

    Component {
        id: badgesComponent
        FakeOfflineBadges {}
    }
    Component {
        id: badgeComponent
        OfflineBadge {}
    }

    property var made: []
    function make(component, properties) {
        const item = createTemporaryObject(component, testCase, properties)
        verify(item !== null)
        return item
    }

    function test_tones_data() {
        return [
            { tag: "works offline", shown: { symbol: "wifi.slash", label: "Works offline", tone: "green", help: "n" } },
            { tag: "needs internet once",
              shown: { symbol: "wifi.exclamationmark", label: "Needs internet once", tone: "orange", help: "" } },
            { tag: "online only", shown: { symbol: "wifi", label: "Online only", tone: "secondary", help: "" } }
        ]
    }

    function test_tones(data) {
        const badges = make(badgesComponent, { shown: { 440: data.shown } })
        const badge = make(badgeComponent, { badges: badges, appID: 440 })
        const label = findChild(badge, "offlineBadgeLabel")
        const symbol = findChild(badge, "offlineBadgeSymbol")
        compare(label.text, data.shown.label)
        compare(symbol.symbol, data.shown.symbol)
        verify(symbol.text.length > 0, "the symbol is mapped")
        const colour = TolvaneTheme[data.shown.tone]
        // Compared as #AARRGGBB texts: colours that went through a text's property keep only 8 bits a channel.
        compare(String(badge.tint), String(colour))
        compare(String(label.color), String(colour))
        compare(String(symbol.color), String(colour))
        compare(badge.ToolTip.text, data.shown.help)
    }

    function test_withoutBadgesTheVerdictIsUnknown() {
        const badge = make(badgeComponent, { appID: 570 })
        compare(findChild(badge, "offlineBadgeLabel").text, "Offline: unknown")
        compare(findChild(badge, "offlineBadgeSymbol").symbol, "questionmark.circle")
        compare(badge.ToolTip.text, "")
        verify(badge.implicitWidth > findChild(badge, "offlineBadgeLabel").implicitWidth + 14)
    }

    function test_aNewVersionRedraws() {
        const badges = make(badgesComponent, {})
        const badge = make(badgeComponent, { badges: badges, appID: 570 })
        compare(findChild(badge, "offlineBadgeLabel").text, "Offline: unknown")
        badges.shown[570] = { symbol: "wifi.slash", label: "Works offline", tone: "green", help: "" }
        compare(findChild(badge, "offlineBadgeLabel").text, "Offline: unknown")
        badges.version += 1
        compare(findChild(badge, "offlineBadgeLabel").text, "Works offline")
    }
}
