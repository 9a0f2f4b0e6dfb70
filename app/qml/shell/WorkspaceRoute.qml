import QtQuick
import Tolvane.Design

// The page of the selected section. Selecting another section removes the old page with its own state;
// coming back builds the page afresh. A section whose page is not given shows the canvas background only.
Item {
    id: route

    property string selectedSection: "home"
    // Section raw value -> Component of its page.
    property var pages: ({})
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property Item page: loader.item

    objectName: "workspaceRoute"

    function rebuild() {
        loader.sourceComponent = undefined
        loader.sourceComponent = pages[selectedSection] || canvasOnly
        if (!reduceMotion) fadeIn.restart()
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

    // Section changes ease in over 0.16 s.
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
