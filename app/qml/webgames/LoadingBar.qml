import QtQuick
import Tolvane.Design

// The thin bar over the top of the page while it loads: as wide as the progress, never under a 24-pixel stub.
// It takes no pointer events.
Item {
    id: bar

    property bool loading: false
    property real progress: 0
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property real barWidth: Math.max(24, bar.width * bar.progress)

    height: 2.5
    visible: bar.loading

    Rectangle {
        objectName: "loadingFill"
        height: parent.height
        width: bar.barWidth
        color: TolvaneTheme.accent
        Behavior on width {
            enabled: !bar.reduceMotion
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }
    }
}
