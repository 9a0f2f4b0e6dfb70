import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "GlassButtons"
    width: 400
    height: 200
    when: windowShown
    visible: true

    Component { id: prominent; ProminentGlassButton { x: 20; y: 20; text: "Play" } }
    Component { id: secondary; SecondaryGlassButton { x: 20; y: 20; text: "Rescan" } }
    Component { id: destructive; DestructiveGlassButton { x: 20; y: 20; text: "Stop" } }

    function test_disabledLook_data() {
        return [
            { tag: "prominent", component: prominent, opacity: 0.5, shadowAlpha: 0, shadowRadius: 8 },
            { tag: "secondary keeps its shadow", component: secondary, opacity: 0.48, shadowAlpha: 0.08, shadowRadius: 3 },
            { tag: "destructive", component: destructive, opacity: 0.5, shadowAlpha: 0, shadowRadius: 8 }
        ]
    }

    function test_disabledLook(data) {
        const button = createTemporaryObject(data.component, this, { enabled: false })
        fuzzyCompare(button.opacity, data.opacity, 1e-6)
        fuzzyCompare(button.shadowColor.a, data.shadowAlpha, 0.002)
        compare(button.shadowRadius, data.shadowRadius)
        mouseMove(button)
        verify(!button.isHovered, "a disabled button never shows its hover look")
        mousePress(button)
        compare(button.scale, 1, "a disabled button does not scale")
        mouseRelease(button)
    }

    function test_pressScalesAnEnabledButton() {
        const button = createTemporaryObject(prominent, this)
        mousePress(button)
        tryCompare(button, "scale", 0.96, 1000)
        mouseRelease(button)
        tryCompare(button, "scale", 1, 1000)
    }

    function test_hoverStrengthensTheSecondaryRim() {
        const button = createTemporaryObject(secondary, this)
        compare(button.shadowRadius, 3)
        fuzzyCompare(button.borderStops[0].color.a, 0.24 * 0.95, 0.002)
        compare(button.borderDirection, GlassShape.TopLeadingToBottomTrailing, "the rim runs corner to corner")
        mouseMove(button)
        tryVerify(function() { return button.isHovered })
        tryCompare(button, "shadowRadius", 6, 1000)
        fuzzyCompare(button.borderStops[0].color.a, 0.24 * 1.3, 0.002)
        fuzzyCompare(button.shadowColor.a, 0.14, 0.002)
    }

    // Hover looks blend in over the shared 0.12 s curve and back out when the pointer leaves.
    function test_hoverLookAnimates_data() {
        return [
            { tag: "prominent", component: prominent, restRadius: 8, hoveredRadius: 12 },
            { tag: "secondary", component: secondary, restRadius: 3, hoveredRadius: 6 }
        ]
    }

    function test_hoverLookAnimates(data) {
        const button = createTemporaryObject(data.component, this)
        mouseMove(button)
        tryVerify(function() { return button.isHovered })
        verify(button.hoverAmount < 1, "not at once")
        tryCompare(button, "hoverAmount", 1, 1000)
        compare(button.shadowRadius, data.hoveredRadius)
        mouseMove(this, 390, 190)
        tryVerify(function() { return !button.isHovered })
        verify(button.hoverAmount > 0, "and back out")
        tryCompare(button, "shadowRadius", data.restRadius, 1000)
    }
}
