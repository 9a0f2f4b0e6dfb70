import QtQuick
import Tolvane.Design

// The page of the selected section. Selecting another section removes the old page with its own state;
// coming back builds the page afresh. A section whose page is not given shows the canvas background only.
// The routing adds no transition of its own: only a change that the selection asked to animate fades in.
Item {
    id: route

    property string selectedSection: "home"
    // Section raw value -> Component of its page.
    property var pages: ({})
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property Item page: loader.item
    property bool animateNextChange: false

    objectName: "workspaceRoute"

    // The next section change eases in (the rail and the header's switcher select this way).
    function animateNextSectionChange() { animateNextChange = true }

    function rebuild() {
        loader.sourceComponent = undefined
        loader.sourceComponent = pages[selectedSection] || canvasOnly
        if (animateNextChange && !reduceMotion) fadeIn.restart()
        animateNextChange = false
    }

    onSelectedSectionChanged: rebuild()
    onPagesChanged: rebuild()
    Component.onCompleted: rebuild()

    Component {
        id: canvasOnly
        Item {}
    }

    Loader {
        id: loader
        anchors.fill: parent
        onLoaded: item.objectName = "page." + route.selectedSection
    }

    // An animated section change eases in over 0.16 s.
    NumberAnimation {
        id: fadeIn
        target: loader
        property: "opacity"
        from: 0
        to: 1
        duration: 160
        easing.type: Easing.OutQuad
        onStopped: loader.opacity = 1
    }
}
