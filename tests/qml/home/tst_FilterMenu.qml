import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Home

TestCase {
    id: testCase
    name: "FilterMenu"
    width: 400
    height: 400
    when: windowShown
    visible: true

    Component {
        id: menuComponent
        FilterMenu {
            options: [{ id: "all", text: "All Collections", symbol: "square.grid.2x2" },
                      { id: "coop", text: "Play Together", symbol: "person.2.fill" },
                      { id: "native", text: "Native Linux", symbol: "apple.logo" }]
            current: "coop"
        }
    }

    // Each choice shows its own symbol and text, and only the current one is followed by "checkmark".
    function test_itemsShowTheirSymbolAndACheckmarkAfterTheCurrentOne() {
        const menu = createTemporaryObject(menuComponent, testCase)
        mouseClick(menu)
        tryVerify(() => menu.choices.opened)
        compare(menu.choices.count, menu.options.length)
        for (let index = 0; index < menu.options.length; ++index) {
            const option = menu.options[index]
            const item = menu.choices.itemAt(index)
            compare(item.objectName, "filterItem." + option.id)
            const choice = findChild(item, "choice")
            compare(choice.symbol, option.symbol)
            compare(choice.text, option.text)
            const check = findChild(item, "checkmark")
            compare(check.symbol, "checkmark")
            compare(check.visible, option.id === "coop", option.id)
            if (check.visible) verify(check.x > choice.x + choice.width - 1, "the check mark follows the text")
            verify(!item.checkable, "no leading check box")
        }
        menu.choices.close()
    }
}
