import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    name: "InfoPointButton"
    width: 600
    height: 400
    when: windowShown
    visible: true

    Component {
        id: infoComponent
        InfoPointButton { x: 280; y: 300; title: "Frame pacing" }
    }

    function repeated(count) {
        return "x".repeat(count)
    }

    function test_displayTimeAndWidth_data() {
        return [
            { tag: "120 characters", message: "  " + repeated(120) + "\n", seconds: 10, width: 250 },
            { tag: "121 characters", message: repeated(121), seconds: 50, width: 310 },
            { tag: "320 characters", message: repeated(320), seconds: 50, width: 310 },
            { tag: "321 characters", message: repeated(321), seconds: 150, width: 360 },
            { tag: "only white space", message: "   \n\n  ", seconds: 10, width: 250 },
            // What a reader sees counts: an "e" with a combining accent is one character, a flag of two
            // regional indicators is one.
            { tag: "120 accented letters", message: "e\u0301".repeat(120), seconds: 10, width: 250 },
            { tag: "121 accented letters", message: "e\u0301".repeat(121), seconds: 50, width: 310 },
            { tag: "320 flags", message: "\u{1F1E9}\u{1F1EA}".repeat(320), seconds: 50, width: 310 },
            { tag: "321 flags", message: "\u{1F1E9}\u{1F1EA}".repeat(321), seconds: 150, width: 360 }
        ]
    }

    function test_displayTimeAndWidth(data) {
        const info = createTemporaryObject(infoComponent, this, { message: data.message })
        compare(info.displaySeconds, data.seconds)
        compare(info.popoverWidth, data.width)
        compare(info.tooltipText, "Frame pacing (auto-hides in " + data.seconds + "s)")
        compare(info.Accessible.name, "Info: Frame pacing")
    }

    function test_clickingTogglesAndRestartsTheCountdown() {
        const info = createTemporaryObject(infoComponent, this, { message: "Short." })
        mouseClick(info)
        verify(info.isPresented)
        compare(info.totalSeconds, 10)
        compare(info.remainingSeconds, 10)
        tryCompare(info, "remainingSeconds", 9, 2500)

        mouseClick(info)
        verify(!info.isPresented)
        wait(1200)
        compare(info.remainingSeconds, 9, "a closed popover's countdown is stopped")

        mouseClick(info)
        verify(info.isPresented)
        compare(info.remainingSeconds, 10, "opening again restarts from the full time")
    }

    function test_countdownClosesThePopover() {
        const info = createTemporaryObject(infoComponent, this, { message: "Short." })
        info.present()
        info.remainingSeconds = 1
        tryCompare(info, "isPresented", false, 2500)
        compare(info.remainingSeconds, 0)
    }

    // The explanation opens above its button where the window has room for it and below one near the window's top,
    // inside the window both ways; placed by the popup's own flip it was moved again at every layout without end,
    // which Qt reports as a polish loop (a warning, which fails the run).
    function test_popoverOpensWhereTheWindowHasRoom_data() {
        return [
            { tag: "room above", y: 300, below: false },
            { tag: "near the top", y: 4, below: true }
        ]
    }

    function test_popoverOpensWhereTheWindowHasRoom(data) {
        const info = createTemporaryObject(infoComponent, this, { y: data.y, message: repeated(200) })
        mouseClick(info)
        verify(info.isPresented)
        const popover = findChild(info, "infoPopover")
        tryVerify(() => popover.opened)
        waitForRendering(info)
        compare(info.popoverBelow, data.below)
        verify(data.below ? popover.y > info.height : popover.y + popover.implicitHeight < 0)
        verify(popover.contentItem.mapToItem(null, 0, 0).y >= 0, "inside the window")
        mouseClick(info)
        verify(!info.isPresented)
    }

    // A button hidden with its page (a page kept while another section shows) takes its explanation away.
    function test_hidingTheButtonClosesThePopover() {
        const info = createTemporaryObject(infoComponent, this, { message: "Short." })
        info.present()
        info.visible = false
        verify(!info.isPresented)
        const remaining = info.remainingSeconds
        wait(1200)
        compare(info.remainingSeconds, remaining, "the countdown is stopped")
    }

    // The header keeps the remaining time and the close button at its trailing edge, whatever the title's
    // length; a long title wraps to at most two lines and keeps a gap of at least 8 before the time.
    function test_headerLayout_data() {
        return [
            { tag: "short title", title: "Tip" },
            { tag: "long title", title: "Frame pacing, frame-time variance and the many ways a game can stutter" }
        ]
    }

    function test_headerLayout(data) {
        const info = createTemporaryObject(infoComponent, this, { title: data.title, message: "Short." })
        info.present()
        const header = findChild(info, "infoHeader")
        const title = findChild(info, "infoTitle")
        const close = findChild(info, "infoClose")
        verify(header && title && close)
        tryVerify(function() { return header.width > 0 && close.width === 20 })
        fuzzyCompare(close.x + close.width, header.width, 0.5)
        verify(title.lineCount <= 2)
        verify(title.x + title.width + 7 + 8 <= close.x - 7 - 20, "the spacer keeps at least 8")
        mouseClick(info)
    }
}
