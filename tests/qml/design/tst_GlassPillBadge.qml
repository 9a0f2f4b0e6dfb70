import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "GlassPillBadge"
    width: 600
    height: 100
    when: windowShown
    visible: true

    Component {
        id: badgeComponent
        GlassPillBadge { tint: TolvaneTheme.green }
    }

    // The badge is as wide as its content plus 9 on each side: a badge without a symbol shows only its text, and
    // a long text is shown whole, never elided.
    function test_widthFollowsTheContent_data() {
        return [
            { tag: "text only", text: "Native", symbol: "" },
            { tag: "long text", text: "Runs through the classic DirectX 9 layer with a virtual desktop", symbol: "" },
            { tag: "with symbol", text: "Native", symbol: "checkmark" }
        ]
    }

    function test_widthFollowsTheContent(data) {
        const badge = createTemporaryObject(badgeComponent, this, { text: data.text, symbol: data.symbol })
        const label = findChild(badge, "badgeText")
        const symbol = findChild(badge, "badgeSymbol")
        verify(label && symbol)
        compare(symbol.visible, data.symbol.length > 0)
        compare(label.truncated, false)
        compare(label.width, label.implicitWidth)
        const content = label.implicitWidth + (data.symbol.length > 0 ? symbol.implicitWidth + 5 : 0)
        fuzzyCompare(badge.implicitWidth, content + 18, 0.01)
    }
}
