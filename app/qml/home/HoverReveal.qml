import QtQuick
import Tolvane.Design
import "HomeMotion.js" as HomeMotion

// A row of a card's cover that comes and goes with the pointer: it grows in and fades in while `shown`, and
// shrinks and fades out after, in the page's hover time; with reduce motion it appears and disappears at once.
Row {
    id: reveal

    property bool shown: false
    // Scale from nothing as well as fade; a row that only fades keeps its size.
    property bool grows: true
    property bool reduceMotion: TolvaneTheme.reduceMotion

    opacity: shown ? 1 : 0
    scale: shown || !grows ? 1 : 0.6
    visible: shown || opacity > 0

    Behavior on opacity {
        enabled: !reveal.reduceMotion
        NumberAnimation { duration: HomeMotion.hover; easing.type: Easing.OutQuad }
    }
    Behavior on scale {
        enabled: !reveal.reduceMotion
        NumberAnimation { duration: HomeMotion.hover; easing.type: Easing.OutQuad }
    }
}
