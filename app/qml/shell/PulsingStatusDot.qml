import QtQuick
import Tolvane.Design

// The small live indicator of the running-game pill and the rail: a 6-point dot with a halo that breathes
// between two states. With reduce motion there is no halo. The pulse starts once, when the dot is first shown.
Item {
    id: dot

    property color color: TolvaneTheme.green
    property bool reduceMotion: TolvaneTheme.reduceMotion
    property bool pulsing: false

    // The halo's 11 points while it is drawn, else the dot's 6.
    implicitWidth: reduceMotion ? 6 : 11
    implicitHeight: reduceMotion ? 6 : 11

    Component.onCompleted: if (!reduceMotion) pulsing = true

    Rectangle {
        id: halo
        objectName: "halo"
        visible: !dot.reduceMotion
        anchors.centerIn: parent
        width: 11
        height: 11
        radius: 5.5
        color: TolvaneTheme.withAlpha(dot.color, 0.35)
        scale: 0.75
        opacity: 0.65

        // Eases from rest (0.75, 0.65) to the pulsed state (1.25, 0.15) and back, 1.1 s each way, for as long as the
        // dot shows: a pulse nobody sees would still have the window drawn anew every frame.
        SequentialAnimation {
            running: dot.pulsing && !dot.reduceMotion && dot.visible
            loops: Animation.Infinite
            onStopped: { halo.scale = 0.75; halo.opacity = 0.65 }
            ParallelAnimation {
                NumberAnimation { target: halo; property: "scale"; to: 1.25; duration: 1100; easing.type: Easing.InOutQuad }
                NumberAnimation { target: halo; property: "opacity"; to: 0.15; duration: 1100; easing.type: Easing.InOutQuad }
            }
            ParallelAnimation {
                NumberAnimation { target: halo; property: "scale"; to: 0.75; duration: 1100; easing.type: Easing.InOutQuad }
                NumberAnimation { target: halo; property: "opacity"; to: 0.65; duration: 1100; easing.type: Easing.InOutQuad }
            }
        }
    }
    Rectangle {
        objectName: "core"
        anchors.centerIn: parent
        width: 6
        height: 6
        radius: 3
        color: dot.color
    }
}
