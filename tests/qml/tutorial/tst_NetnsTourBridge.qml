import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Tutorial
import Tolvane.TourFixtures

// The tour's companion switch over the main window's own finish, in a network namespace of the test's own: the
// bridge's usual port opens only once the tour is left with "Enter Tolvane Studio", never while the switch is on.
TestCase {
    id: testCase
    name: "NetnsTourBridge"
    width: 760
    height: 610
    when: windowShown
    visible: true

    Component { id: viewComponent; TutorialView {} }

    property var current: null

    function init() {
        TolvaneTheme.reduceMotion = true
    }

    function cleanup() {
        if (current !== null) {
            current.destroy()
            current = null
            wait(0)
        }
        TolvaneTheme.reduceMotion = false
    }

    function click(item) {
        for (let at = item; at; at = at.parent) waitForItemPolished(at)
        mouseClick(item)
    }

    function named(view, name) {
        const item = findChild(view, name)
        verify(item !== null, name + " exists")
        return item
    }

    function test_thePortOpensOnlyWhenTheTourEnds() {
        verify(!TourFixtures.listening(8765), "nothing listens before the tour")
        current = viewComponent.createObject(testCase, { tour: TourFixtures.makeStudioTour(5) })
        verify(current !== null)
        const share = findChild(named(current, "shareSwitch"), "switch")
        click(share)
        verify(current.tour.shareWithPhone)
        wait(300)
        verify(!TourFixtures.listening(8765), "the switch only records the choice")

        click(named(current, "railItem7"))
        compare(named(current, "primaryButton").text, "Enter Tolvane Studio")
        click(named(current, "primaryButton"))
        tryVerify(() => TourFixtures.listening(8765), 5000, "the bridge listens on 8765 after the tour")
    }
}
