import QtQuick
import Tolvane.Design

// The web games page: the hub while no game is open, the browser stage while one is. Showing the page watches
// Escape and lets an open game count its time again; leaving it ends immersive mode and pauses the count, the
// game staying open. Every rule and text comes from the page's model (WebGamesWorkspaceModel).
Item {
    id: page

    required property var model
    readonly property var browser: page.model.browser
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property alias hub: hub
    readonly property alias stage: stage

    objectName: "webGamesPage"

    Binding {
        target: page.model
        property: "screenshotMode"
        value: TolvaneTheme.disableEntranceAnimations
    }
    Component.onCompleted: page.model.appear()
    Component.onDestruction: page.model.disappear()

    WebGamesHub {
        id: hub
        anchors.fill: parent
        visible: !page.browser.hasActiveEntry
        model: page.model
        reduceMotion: page.reduceMotion
    }
    BrowserStage {
        id: stage
        anchors.fill: parent
        visible: page.browser.hasActiveEntry
        model: page.model
        reduceMotion: page.reduceMotion
    }
}
