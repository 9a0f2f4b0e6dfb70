import QtQuick
import QtTest
import Tolvane.Performance

// The distribution card's tier rows stand one under another, the scale below the last, at every width the
// telemetry page gives the card (half of the narrowest window up to the whole of a wide one).
TestCase {
    id: testCase
    name: "FrameTimeDistributionCard"
    width: 1400
    height: 900
    when: windowShown
    visible: true

    readonly property var fourTiers: [
        { name: "120+ FPS", percentText: "0.0%", percentTint: "secondary", countText: "(0)", fraction: 0, tint: "mint" },
        { name: "60–120 FPS", percentText: "72.9%", percentTint: "green", countText: "(9,000)", fraction: 0.729, tint: "green" },
        { name: "30–60 FPS", percentText: "27.1%", percentTint: "orange", countText: "(3,345)", fraction: 0.271, tint: "orange" },
        { name: "<30 FPS", percentText: "0.0%", percentTint: "secondary", countText: "(0)", fraction: 0, tint: "red" }
    ]
    // Rows that together stand taller than the card's usual height, as four rows do in a larger font.
    readonly property var sevenTiers: fourTiers.concat(fourTiers.slice(1))

    Component {
        id: cardComponent
        FrameTimeDistributionCard {}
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

    function test_rowsStandOneUnderAnother_data() {
        const cases = []
        for (const tiers of [fourTiers, sevenTiers]) {
            for (const width of [280, 420, 560, 900, 1360])
                cases.push({ tag: tiers.length + " tiers, " + width + " wide", width: width, tiers: tiers })
        }
        return cases
    }

    function test_rowsStandOneUnderAnother(data) {
        const card = createTemporaryObject(cardComponent, testCase, { model: { tiers: data.tiers }, width: data.width })
        verify(card !== null)
        waitForRendering(card)
        const rows = findAll(card, child => child.objectName === "tierRow")
        compare(rows.length, data.tiers.length)
        let bottom = -1
        for (const row of rows) {
            const top = row.mapToItem(card, 0, 0).y
            verify(row.height > 0, "each row has its height")
            verify(top >= bottom, "row at " + top + " starts below the one above, which ends at " + bottom)
            for (const part of ["tierName", "tierBar"]) {
                const item = findAll(row, child => child.objectName === part)[0]
                const itemTop = item.mapToItem(card, 0, 0).y
                verify(itemTop >= top && itemTop + item.height <= top + row.height + 0.5, part + " inside its row")
            }
            bottom = top + row.height
        }
        const scale = findAll(card, child => child.objectName === "tierScale")[0]
        verify(scale !== undefined)
        verify(scale.mapToItem(card, 0, 0).y >= bottom, "the scale under the last row")
        verify(card.height >= scale.mapToItem(card, 0, 0).y + scale.height, "the card holds the scale")
    }
}
