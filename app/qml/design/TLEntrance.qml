import QtQuick
import Tolvane.Design

// The entrance of cards and sections when a page is first shown: the content fades in while rising 10
// points over 0.3 s after `delay` seconds. With reduce motion, or while screenshots are rendered, the content
// is drawn at once in its final place. It runs once, when the entrance first appears on screen (an entrance
// built inside a hidden page waits for the page); hiding and showing it again does not repeat it.
Item {
    id: entrance

    property bool reduceMotion: TolvaneTheme.reduceMotion
    property real delay: 0
    property bool shown: false
    readonly property bool skip: TolvaneTheme.disableEntranceAnimations || reduceMotion
    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Item {
        id: body
        width: entrance.width
        height: entrance.height
        opacity: entrance.shown || entrance.skip ? 1 : 0
        transform: Translate {
            id: rise
            y: !entrance.shown && !entrance.skip ? 10 : 0
            Behavior on y {
                enabled: !entrance.skip
                SequentialAnimation {
                    PauseAnimation { duration: entrance.delay * 1000 }
                    NumberAnimation {
                        duration: TolvaneTheme.entranceDuration
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: TolvaneTheme.easeOutCurve
                    }
                }
            }
        }
        Behavior on opacity {
            enabled: !entrance.skip
            SequentialAnimation {
                PauseAnimation { duration: entrance.delay * 1000 }
                NumberAnimation {
                    duration: TolvaneTheme.entranceDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: TolvaneTheme.easeOutCurve
                }
            }
        }
    }

    readonly property real contentOpacity: body.opacity
    readonly property real contentOffset: rise.y

    Component.onCompleted: if (visible) shown = true
    onVisibleChanged: if (visible) shown = true
}
